#pragma once

#include <map>
#include <string>
#include <utility>

typedef struct _TTF_Font TTF_Font;

namespace engine {

// Finds font files for the font names a game uses and keeps them open per size. "Arial",
// "Liberation Sans" and any unknown name resolve to Liberation Sans (metric-compatible with
// Arial), with DejaVu Sans as the fallback; a name ending in ".ttf" is a file (resource or
// absolute path). The files are found by searching the standard font folders.
class FontLibrary {
public:
    // The one font library of the process; starts SDL_ttf on first use.
    static FontLibrary& instance();

    // The font file a name resolves to, or an empty string when no font is installed.
    std::string resolve(const std::string& name);

    // The fallback font file (DejaVu Sans) used for glyphs the main font lacks; may be empty.
    std::string fallbackFile();

    // An open font of the given file at a pixel size (at least 1), kept open for later calls.
    // Null when the file cannot be opened.
    TTF_Font* open(const std::string& file, int pixelSize);

    // The font file that can draw every character of the UTF-8 text: the named font's own
    // file when it has all glyphs, otherwise the fallback when that has them all, otherwise
    // the named font's file anyway.
    std::string fileFor(const std::string& name, const std::string& utf8);

    // Width and height in pixels of one line of text at a pixel size; false when no font opens.
    bool measure(const std::string& file, int pixelSize, const std::string& utf8, int& width, int& height);

    // Searches these folders (recursively) for font files before the standard ones.
    void addSearchFolder(const std::string& folder);

    // Closes every open font.
    void closeAll();

private:
    FontLibrary();
    ~FontLibrary();
    std::string findFile(const std::string& fileName);

    std::map<std::string, std::string> foundFiles_;
    std::map<std::pair<std::string, int>, TTF_Font*> openFonts_;
    std::string extraFolders_;
    bool ready_ = false;
};

} // namespace engine
