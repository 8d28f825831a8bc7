// Layout preview: draws, headless, the game's layouts as the game opens them, with their own
// layout files, pictures and string files. The alert dialog at 720 x 1280 over a picture of
// the table:
//   alert.png     the rating prompt (title, long message, two buttons) in English,
//   alert_de.png  the same in German, whose texts are the longest,
//   alert_one.png an alert with one button;
// and the game scene over a table dealt and drawn by the game's table drawing (GameScenePreview):
//   game_scene*.png, win_panel*.png, game_menu*.png in English and German, portrait and landscape,
//   and help*.png, the help screen at its start, its scoring and its end.
//
//   quillmere-layouts <output-dir> [--background picture.png] [--only file.png]... [--software|--opengl]
//
// --only limits the pictures written to those named. The pictures in the repository come from
//   quillmere-layouts docs/screenshots --background docs/screenshots/table.png --only alert.png
//       --only alert_de.png --only alert_one.png --only game_scene.png --only win_panel.png
// (the background is the table preview's dealt table; without one a plain felt colour is used).

#include "services/i18n/I18nManager.h"
#include "engine/backends/headless/HeadlessRunner.h"
#include "engine/director/Director.h"
#include "engine/nodes/ImageNode.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Scene.h"
#include "screens/AlertView.h"
#include "GameScenePreview.h"
#include "screens/VisibleRect.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr int kWidth = 720;
constexpr int kHeight = 1280;

struct Options {
    std::string outputDir;
    std::string background;
    std::vector<std::string> only;
    RenderDriver driver = RenderDriver::Automatic;

    // Whether the picture called file is to be written.
    bool wants(const std::string& file) const {
        return only.empty() || std::find(only.begin(), only.end(), file) != only.end();
    }
};

bool parseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--background" && i + 1 < argc)
            // Absolute, so it is not looked for among the game's resources.
            options.background = std::filesystem::absolute(argv[++i]).string();
        else if (arg == "--only" && i + 1 < argc)
            options.only.push_back(argv[++i]);
        else if (arg == "--software")
            options.driver = RenderDriver::Software;
        else if (arg == "--opengl")
            options.driver = RenderDriver::OpenGL;
        else if (!arg.empty() && arg[0] != '-' && options.outputDir.empty())
            options.outputDir = arg;
        else
            return false;
    }
    return !options.outputDir.empty();
}

// A scene showing the background picture over the whole screen, or a felt colour.
Scene* tableScene(const std::string& background) {
    Scene* scene = Scene::create();
    ImageNode* picture = background.empty() ? nullptr : ImageNode::create(background);
    if (!picture) {
        scene->addChild(ColorLayer::create(Rgba8(18, 96, 58, 255), kWidth, kHeight));
        return scene;
    }
    const Size own = picture->pictureSize();
    const float scale = std::max(kWidth / own.width, kHeight / own.height);
    picture->setContentSize(Size(own.width * scale, own.height * scale));
    picture->setAnchorPoint(Vec2(0.5f, 0.5f));
    picture->setPosition(kWidth / 2.0f, kHeight / 2.0f);
    scene->addChild(picture);
    return scene;
}

struct Shot {
    const char* file;
    const char* language;
    const char* title;
    const char* message;
    const char* positive;
    const char* negative;  // null: one button
};

bool writeShot(HeadlessRunner& runner, const Options& options, const Shot& shot) {
    i18n::I18nManager* strings = i18n::I18nManager::getInstance();
    strings->setLanguage(shot.language);
    runner.run(tableScene(options.background));
    AlertView* alert = AlertView::create();
    if (!alert || !alert->titleText()) {
        std::fprintf(stderr, "layouts: the alert cannot be built\n");
        return false;
    }
    alert->setPositiveButton(strings->getString(shot.positive), nullptr);
    if (shot.negative)
        alert->setNegativeButton(strings->getString(shot.negative), nullptr);
    alert->show(strings->getString(shot.message), strings->getString(shot.title), false, nullptr);
    // Past the pop-up's 0.3 seconds.
    runner.stepFrames(12, 1.0 / 30.0);
    const std::string path = options.outputDir + "/" + shot.file;
    if (!runner.screenshot(path)) {
        std::fprintf(stderr, "layouts: cannot write %s\n", path.c_str());
        return false;
    }
    std::printf("alert: %s\n", path.c_str());
    return true;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parseOptions(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: quillmere-layouts <output-dir> [--background picture.png] [--only file.png]... "
                     "[--software|--opengl]\n");
        return 2;
    }
    HeadlessRunner runner;
    if (!runner.open(kWidth, kHeight, kHeight, options.driver)) {
        std::fprintf(stderr, "layouts: no headless renderer could be opened\n");
        return 1;
    }
    VisibleRect::reset();
    const Shot shots[] = {
        {"alert.png", "en", "rate", "if_you_enjoy", "now", "later"},
        {"alert_de.png", "de", "rate", "if_you_enjoy", "now", "later"},
        {"alert_one.png", "en", "completeTitle", "completeTips", "sure", nullptr},
    };
    bool ok = true;
    for (const Shot& shot : shots)
        if (options.wants(shot.file))
            ok = writeShot(runner, options, shot) && ok;
    Director::instance()->reset();
    runner.close();
    ok = GameScenePreview::writeAll(options.outputDir, options.driver,
                                    [&](const std::string& file) { return options.wants(file); }) &&
         ok;
    return ok ? 0 : 1;
}
