/*
 * Turns font names into file paths and file paths into open SDL_ttf fonts, remembering the results
 * of both steps. A name passes through resolve, which picks a file name and has findFile walk the
 * font folders; open then keeps one font per path and pixel size, which measure and fileFor
 * borrow. The library owns these fonts, so a pointer from open is good only until closeAll. The
 * maps are used without a lock, so calls must not overlap between threads.
 */
#include "engine/render/FontLibrary.h"

#include "engine/FileService.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <dirent.h>
#include <sys/stat.h>
#include <vector>

namespace engine {

namespace {

const char* const kMainRegular = "LiberationSans-Regular.ttf";
const char* const kMainBold = "LiberationSans-Bold.ttf";
const char* const kFallbackRegular = "DejaVuSans.ttf";
const char* const kFallbackBold = "DejaVuSans-Bold.ttf";

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    return s;
}

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Depth-first search for a file name below a folder.
std::string searchFolder(const std::string& folder, const std::string& fileName, int depth) {
    // The starting folder is depth 0, so files up to six folders below it are found. The limit
    // also ends the walk when links form a loop, since links are followed.
    if (depth > 6)
        return std::string();
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return std::string();
    std::vector<std::string> subfolders;
    std::string found;
    while (dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        const std::string path = folder + "/" + name;
        // The entry's kind as the folder lists it spares a look at each of the many files of a
        // font folder; a link (or a file system that does not say) is followed to what it names.
        bool isFolder = entry->d_type == DT_DIR;
        if (entry->d_type != DT_DIR && entry->d_type != DT_REG) {
            struct stat st;
            if (::stat(path.c_str(), &st) != 0)
                continue;
            isFolder = S_ISDIR(st.st_mode);
        }
        if (isFolder)
            subfolders.push_back(path);
        else if (name == fileName) {
            found = path;
            break;
        }
    }
    ::closedir(dir);
    // A file directly in this folder wins over one deeper down. Subfolders wait until the folder
    // is closed, so the recursion holds one folder open at a time.
    if (!found.empty())
        return found;
    // readdir promises no order; sorting makes the same file win each time when several subfolders
    // hold the name.
    std::sort(subfolders.begin(), subfolders.end());
    for (const std::string& sub : subfolders) {
        found = searchFolder(sub, fileName, depth + 1);
        if (!found.empty())
            return found;
    }
    return std::string();
}

// Decodes the next code point of a UTF-8 string; invalid bytes read as U+FFFD.
uint32_t nextCodePoint(const std::string& s, size_t& i) {
    const unsigned char c = static_cast<unsigned char>(s[i++]);
    if (c < 0x80)
        return c;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    if (extra < 0)
        return 0xFFFD;
    // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for 1, 2 or 3 following
    // bytes. E2 82 AC gives 2, then 0x82, then 0x20AC.
    uint32_t cp = c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // The byte that breaks a sequence is not consumed, so the next call reads it as the start
        // of a character.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80)
            return 0xFFFD;
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return cp;
}

bool hasAllGlyphs(TTF_Font* font, const std::string& utf8) {
    for (size_t i = 0; i < utf8.size();) {
        const uint32_t cp = nextCodePoint(utf8, i);
        if (cp == '\n' || cp == '\r' || cp == '\t')
            continue;
        if (!TTF_GlyphIsProvided32(font, cp))
            return false;
    }
    return true;
}

} // namespace

FontLibrary& FontLibrary::instance() {
    static FontLibrary library;
    return library;
}

FontLibrary::FontLibrary() {
    // TTF_Init returns 0 on success. If it fails, open returns null for every file, while file
    // names still resolve.
    ready_ = TTF_WasInit() > 0 || TTF_Init() == 0;
}

FontLibrary::~FontLibrary() {
    closeAll();
}

void FontLibrary::addSearchFolder(const std::string& folder) {
    extraFolders_ += folder + ":";
    // Remembered paths, misses included, may change now that another folder comes first.
    foundFiles_.clear();
}

std::string FontLibrary::findFile(const std::string& fileName) {
    auto it = foundFiles_.find(fileName);
    // The remembered path may be empty: a failed search is not repeated until addSearchFolder
    // clears the map.
    if (it != foundFiles_.end())
        return it->second;

    std::vector<std::string> folders;
    size_t start = 0;
    while (start < extraFolders_.size()) {
        // addSearchFolder ends each folder with a colon, so one is found here every time.
        const size_t end = extraFolders_.find(':', start);
        folders.push_back(extraFolders_.substr(start, end - start));
        start = end + 1;
    }
    const char* home = std::getenv("HOME");
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // The first match wins, so the order is added folders, the user's own, then the system's.
    if (dataHome && *dataHome)
        folders.push_back(std::string(dataHome) + "/fonts");
    if (home && *home) {
        folders.push_back(std::string(home) + "/.local/share/fonts");
        folders.push_back(std::string(home) + "/.fonts");
    }
    const char* dataDirs = std::getenv("XDG_DATA_DIRS");
    std::string dirs = dataDirs && *dataDirs ? dataDirs : "/usr/local/share:/usr/share";
    start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos)
            end = dirs.size();
        // Empty entries, as in "a::b", are skipped; otherwise they would search "/fonts".
        if (end > start)
            folders.push_back(dirs.substr(start, end - start) + "/fonts");
        start = end + 1;
    }
    folders.push_back("/usr/share/fonts");

    std::string found;
    for (const std::string& folder : folders) {
        found = searchFolder(folder, fileName, 0);
        if (!found.empty())
            break;
    }
    foundFiles_[fileName] = found;
    return found;
}

std::string FontLibrary::resolve(const std::string& name) {
    const std::string key = lower(name);
    if (endsWith(key, ".ttf") || endsWith(key, ".otf")) {
        // The name goes in as given, not in lower case, since file names can be case sensitive.
        // When no such file is found, the name is treated as a font name below.
        const std::string path = FileService::instance().fullPath(name);
        if (!path.empty())
            return path;
    }
    const bool bold = key.find("bold") != std::string::npos;
    const bool wantsDejaVu = key.find("dejavu") != std::string::npos;
    std::string file;
    if (!wantsDejaVu)
        file = findFile(bold ? kMainBold : kMainRegular);
    if (file.empty())
        file = findFile(bold ? kFallbackBold : kFallbackRegular);
    // A missing bold face ends in the regular fallback: "DejaVu Sans Bold" tries kFallbackBold,
    // then kFallbackRegular.
    if (file.empty())
        file = findFile(kFallbackRegular);
    return file;
}

std::string FontLibrary::fallbackFile() {
    return findFile(kFallbackRegular);
}

TTF_Font* FontLibrary::open(const std::string& file, int pixelSize) {
    if (!ready_ || file.empty())
        return nullptr;
    // Clamped before the key is made, so sizes 0 and 1 share one open font.
    pixelSize = std::max(1, pixelSize);
    const auto key = std::make_pair(file, pixelSize);
    auto it = openFonts_.find(key);
    if (it != openFonts_.end())
        return it->second;
    TTF_Font* font = TTF_OpenFont(file.c_str(), pixelSize);
    // A failure is not remembered, so the next call tries the file again.
    if (font)
        openFonts_[key] = font;
    return font;
}

std::string FontLibrary::fileFor(const std::string& name, const std::string& utf8) {
    const std::string file = resolve(name);
    TTF_Font* font = open(file, 16);
    if (!font || hasAllGlyphs(font, utf8))
        return file;
    const std::string fallback = fallbackFile();
    TTF_Font* second = open(fallback, 16);
    if (second && hasAllGlyphs(second, utf8))
        return fallback;
    return file;
}

bool FontLibrary::measure(const std::string& file, int pixelSize, const std::string& utf8, int& width, int& height) {
    TTF_Font* font = open(file, pixelSize);
    width = 0;
    height = 0;
    if (!font)
        return false;
    // Empty text has width 0 but keeps the height of a line.
    if (utf8.empty()) {
        height = TTF_FontHeight(font);
        return true;
    }
    return TTF_SizeUTF8(font, utf8.c_str(), &width, &height) == 0;
}

void FontLibrary::closeAll() {
    // Once SDL_ttf has been shut down its fonts must not be closed any more, so the pointers are
    // just dropped.
    if (TTF_WasInit() > 0) {
        for (auto& entry : openFonts_)
            TTF_CloseFont(entry.second);
    }
    openFonts_.clear();
}

} // namespace engine
