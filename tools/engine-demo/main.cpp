// Engine demo: builds a small scene with pictures, text in all four suits, a draw node, a
// particle burst and a list view, steps it headless and writes a screenshot.
//
//   quillmere-engine-demo [output.png] [--software|--opengl]
//
// Prints the renderer used and the time from process start to the first drawn frame.

#include "engine/FileService.h"
#include "engine/backends/headless/HeadlessRunner.h"
#include "engine/backends/headless/HeadlessView.h"
#include "engine/director/Director.h"
#include "engine/nodes/DrawNode.h"
#include "engine/nodes/ImageNode.h"
#include "engine/nodes/ParticleBurst.h"
#include "engine/nodes/TextNode.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutWidget.h"
#include "engine/ui/ListView.h"
#include "engine/ui/TextWidget.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace engine;

namespace {

// Seconds since this process started, from the kernel's record (10 ms steps).
double secondsSinceProcessStart() {
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The second field is the command name in parentheses and may itself hold spaces or brackets,
    // so the split starts after the last closing one.
    const size_t close = text.rfind(')');
    if (close == std::string::npos)
        return -1;
    // Skipping the bracket and the space after it makes the first word read field 3, which is
    // where the count below starts.
    std::istringstream rest(text.substr(close + 2));
    std::string field;
    unsigned long long start = 0;
    // Field 22 is the start time in clock ticks since boot; the words before it are read and
    // dropped.
    for (int i = 3; i <= 22 && rest >> field; ++i)
        if (i == 22)
            start = std::stoull(field);
    std::ifstream uptimeFile("/proc/uptime");
    double uptime = 0;
    uptimeFile >> uptime;
    // Both values count from boot. With 100 ticks a second, a start of 5000 ticks is 50 s, so an
    // uptime of 50.12 s gives 0.12 s.
    return uptime - static_cast<double>(start) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// A picture from the game's resources when they are there, otherwise one drawn here.
Texture* picture(const std::string& name, unsigned char r, unsigned char g, unsigned char b) {
    if (Texture* t = TextureCache::instance().load(name))
        return t;
    const int size = 64;
    std::vector<unsigned char> px(size * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Rows follow one another with four bytes a pixel: x = 3, y = 2 starts at byte (2 * 64
            // + 3) * 4 = 524.
            unsigned char* p = &px[(y * size + x) * 4];
            // The half moves the sample to the pixel's middle, so the offsets run evenly from
            // -31.5 to 31.5 and the disc is centred.
            const float dx = x - size / 2 + 0.5f, dy = y - size / 2 + 0.5f;
            const float d = std::sqrt(dx * dx + dy * dy) / (size / 2);
            // Opacity fades to nothing at radius 32: halfway out d is 0.5 and alpha 0.75, stored
            // as 191. In the corners d reaches about 1.39, where 1 - d * d would be negative,
            // hence the cut to 0.
            const float a = d < 1 ? 1 - d * d : 0;
            p[0] = r;
            p[1] = g;
            p[2] = b;
            p[3] = static_cast<unsigned char>(a * 255);
        }
    return TextureCache::instance().addPixels("demo:" + name, size, size, px.data());
}

// Runs clockwise with y up, from the left end of the top-left arc. Only the arcs are sampled; the
// straight sides arise where one arc's end joins the next one's start. The first point is not
// repeated at the end. Needs r no larger than half of w or h.
std::vector<Vec2> roundedRect(float w, float h, float r) {
    std::vector<Vec2> pts;
    const int s = 10;
    auto corner = [&](float cx, float cy, float start) {
        // Counting to s inclusive gives 11 points, 9 degrees apart, with both ends of the quarter
        // circle: 44 for the whole shape.
        for (int i = 0; i <= s; ++i) {
            const float a = start - static_cast<float>(M_PI / 2) * i / s;
            pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
        }
    };
    corner(r, h - r, static_cast<float>(M_PI));
    corner(w - r, h - r, static_cast<float>(M_PI / 2));
    corner(w - r, r, 0.0f);
    corner(r, r, static_cast<float>(-M_PI / 2));
    return pts;
}

// Children are placed in the card's own units, from the bottom-left corner of the 120 by 180
// shape. A null art just leaves out the small picture.
DrawNode* card(const std::string& rank, const std::string& suit, bool red, Texture* art) {
    const float w = 120, h = 180;
    DrawNode* node = DrawNode::create();
    node->setContentSize(Size(w + 2, h + 2));
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    node->setLineWidth(2);
    const std::vector<Vec2> shape = roundedRect(w, h, 10);
    node->addFilledPolygon(shape, RgbaF(1, 1, 1, 1));
    node->addPolygonOutline(shape, RgbaF(0, 0, 0, 1));
    const Rgba8 ink = red ? Rgba8(220, 0, 0, 255) : Rgba8(0, 0, 0, 255);
    TextNode* label = TextNode::create(rank, "Arial", 34);
    label->setTextColor(ink);
    label->setAnchorPoint(Vec2(0, 1));
    label->setPosition(6, h - 2);
    node->addChild(label);
    TextNode* corner = TextNode::create(suit, "Arial", 30);
    corner->setTextColor(ink);
    corner->setAnchorPoint(Vec2(1, 1));
    corner->setPosition(w - 6, h - 4);
    node->addChild(corner);
    TextNode* big = TextNode::create(suit, "Arial", 96);
    big->setTextColor(ink);
    big->setPosition(w / 2, h / 2 - 14);
    node->addChild(big);
    if (art) {
        ImageNode* img = ImageNode::createWithTexture(art);
        img->setContentSize(Size(28, 28));
        img->setAnchorPoint(Vec2(0.5f, 0.5f));
        img->setPosition(w / 2, 22);
        node->addChild(img);
    }
    return node;
}

Scene* buildScene() {
    const Size size = Director::instance()->visibleSize();
    Scene* scene = Scene::create();
    scene->addChild(ColorLayer::create(Rgba8(18, 96, 58, 255), size.width, size.height));

    // When this picture loads it covers the plain colour added before it; otherwise the colour
    // stays as the background.
    if (Texture* bg = TextureCache::instance().load("gameRes/game_bg1.jpg")) {
        ImageNode* back = ImageNode::createWithTexture(bg);
        back->setContentSize(size);
        scene->addChild(back);
    }

    TextNode* title = TextNode::create("Quillmere engine demo", "Arial", 44);
    title->setPosition(size.width / 2, size.height - 60);
    scene->addChild(title);
    TextNode* suits = TextNode::create("\u2663 \u2666 \u2665 \u2660", "Arial", 80);
    suits->setPosition(size.width / 2, size.height - 150);
    suits->setColor(Rgb8(255, 235, 150));
    scene->addChild(suits);

    const char* ranks[4] = {"A", "10", "Q", "K"};
    const char* suitText[4] = {"\u2663", "\u2666", "\u2665", "\u2660"};
    const Rgb8 dots[4] = {{40, 40, 40}, {220, 30, 30}, {220, 30, 30}, {40, 40, 40}};
    for (int i = 0; i < 4; ++i) {
        Texture* art = picture("gameRes/suit" + std::to_string(i) + ".png", dots[i].r, dots[i].g, dots[i].b);
        DrawNode* c = card(ranks[i], suitText[i], i == 1 || i == 2, art);
        // Centres fall at x = 110, 277, 444 and 611, which leaves 47 units between cards 120 wide.
        c->setPosition(110 + i * 167, size.height - 340);
        if (i == 3)
            c->setRotationY(50);
        if (i == 2)
            c->setRotation(-8);
        scene->addChild(c, 2 + i);
    }

    // Outlined spots, as the table's empty piles are drawn.
    DrawNode* spots = DrawNode::create();
    spots->setLineWidth(3);
    for (int i = 0; i < 4; ++i) {
        // Built anew in each pass because the loop below shifts the points in place. Left edges at
        // 50, 217, 384 and 551 put the spots right under the cards, whose centres lie 60 further
        // right.
        std::vector<Vec2> shape = roundedRect(120, 180, 10);
        for (Vec2& p : shape)
            p += Vec2(50.0f + i * 167, size.height - 660);
        spots->addPolygonOutline(shape, RgbaF(1, 1, 1, 0.5f));
    }
    // A concave star.
    std::vector<Vec2> star;
    // Ten points 36 degrees apart, the first straight up, alternate between radius 70 and 28; the
    // inner ones are the notches that make the outline concave.
    for (int i = 0; i < 10; ++i) {
        const float r = i % 2 == 0 ? 70.0f : 28.0f;
        const float a = static_cast<float>(M_PI / 2 + i * M_PI / 5);
        star.push_back({size.width / 2 + r * std::cos(a), size.height - 570 + r * std::sin(a)});
    }
    spots->addPolygon(star, RgbaF(1, 0.8f, 0.2f, 1), 3, RgbaF(0.5f, 0.3f, 0, 1));
    scene->addChild(spots);

    // main advances 9 frames of 1/30 s, 0.3 s in all, before the screenshot, which catches a burst
    // with a base life of 0.8 s in flight.
    ParticleBurst::Settings burst;
    burst.count = 60;
    burst.life = 0.8f;
    burst.lifeVariance = 0.3f;
    burst.speed = 260;
    burst.speedVariance = 80;
    burst.startSize = 36;
    burst.endSize = 10;
    burst.startColor = RgbaF(1, 0.9f, 0.5f, 1);
    burst.startColorVariance = RgbaF(0, 0.1f, 0.5f, 0);
    burst.seed = 11;
    ParticleBurst* particles =
        ParticleBurst::createWithTexture(picture("gameRes/ps_suit2.png", 255, 220, 120), burst);
    particles->setPosition(size.width / 2, size.height - 570);
    scene->addChild(particles, 1000);

    ListView* list = ListView::create();
    // Seven rows of 70 with six gaps of 6 need 526 units, more than the 330 shown, so there is
    // something to scroll and clip.
    list->setContentSize(Size(560, 330));
    list->setPosition(size.width / 2, 240);
    list->setItemMargin(6);
    const char* rows[] = {"Draw one", "Draw three", "New game", "Replay", "Statistics", "Settings", "Cancel"};
    int index = 0;
    for (const char* row : rows) {
        LayoutWidget* item = LayoutWidget::create();
        item->setContentSize(Size(540, 70));
        item->setBackgroundColor(index % 2 ? RgbaF(0.15f, 0.3f, 0.55f, 0.9f) : RgbaF(0.2f, 0.4f, 0.7f, 0.9f));
        TextWidget* txt = TextWidget::create(std::string(row) + "  " + suitText[index % 4], "Arial", 32);
        txt->setName("txt");
        txt->setPosition(270, 35);
        item->addChild(txt);
        list->pushBackItem(item);
        ++index;
    }
    // Set once the rows are in. It hides 40 of the top row's 70 units; the note below quotes the
    // figure, so change both together.
    list->setScrollOffset(40);
    scene->addChild(list);

    TextNode* note = TextNode::create("the list above is scrolled by 40 and clipped", "Arial", 22);
    note->setPosition(size.width / 2, 50);
    note->setColor(Rgb8(200, 220, 200));
    scene->addChild(note);
    return scene;
}

} // namespace

int main(int argc, char** argv) {
    // Taken before anything else, so the time after main includes opening the renderer and
    // building the scene.
    const auto mainStart = std::chrono::steady_clock::now();
    std::string output = "engine-demo.png";
    RenderDriver driver = RenderDriver::Automatic;
    // An argument that is neither switch becomes the output path, and a later one replaces an
    // earlier one.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--software") == 0)
            driver = RenderDriver::Software;
        else if (std::strcmp(argv[i], "--opengl") == 0)
            driver = RenderDriver::OpenGL;
        else
            output = argv[i];
    }

    HeadlessRunner runner;
    if (!runner.open(720, 1280, 1280, driver)) {
        std::fprintf(stderr, "engine-demo: no headless renderer could be opened\n");
        return 1;
    }
    // The runner has to be open by now, as buildScene places things from the visible size. Both
    // times are read right after run returns, so printing is not counted.
    runner.run(buildScene());
    const double sinceStart = secondsSinceProcessStart();
    const double sinceMain =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - mainStart).count();
    std::printf("renderer: %s\n", runner.view()->driverName().c_str());
    std::printf("first frame drawn %.0f ms after process start (%.1f ms after main)\n", sinceStart * 1000,
                sinceMain * 1000);

    // Let the particle burst fly for a moment.
    runner.stepFrames(9, 1.0 / 30);
    if (!runner.screenshot(output)) {
        std::fprintf(stderr, "engine-demo: cannot write %s\n", output.c_str());
        return 1;
    }
    std::printf("screenshot: %s\n", output.c_str());
    Director::instance()->reset();
    return 0;
}
