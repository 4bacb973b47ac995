/*
 * Stores an archive object as a JSON file and lays such a file back over an object that already
 * holds its defaults. Saving goes from the reflected fields through ToJson to an atomic write;
 * loading goes through LoadOver, which clears old temporaries, reads and parses the text, and lets
 * Overlay apply it key by key. Text that cannot be used whole is copied aside by KeepAside. The
 * derived class supplies the file name, the reflected type and the final repair of values.
 */
#include "framework/ArchivesDataBase_SO.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <random>

#include "engine/core/Log.h"
#include "engine/platform/Storage.h"

namespace fs = std::filesystem;

namespace {

// SaveFile puts this mark before the JSON and LoadOver strips it again; a file without it loads
// just as well.
const std::string kBom = "\xEF\xBB\xBF";
constexpr const char* kLoadFailed = "存档加载失败: ";

std::string FreshIdentifier() {
    // Not the game's random source: a save must not change what the seed replays.
    std::random_device rd;
    static const char* digits = "0123456789abcdef";
    std::string out;
    // Four 32-bit draws of eight hex digits each make the 32 characters that IsOurTemp counts on.
    for (int i = 0; i < 4; ++i) {
        std::uint32_t v = rd();
        for (int k = 0; k < 8; ++k, v >>= 4) out += digits[v & 15];
    }
    return out;
}

// Characters, not bytes: the length the log reports.
size_t CharacterCount(const std::string& text) {
    size_t n = 0;
    // Bytes of the form 10xxxxxx continue a character, so a three-byte character counts once.
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace

std::string ArchivesDataBase_SO::DeletePath() {
    return engine::Storage::PersistentDataPath() + "/";
}

std::string ArchivesDataBase_SO::TempPath() const {
    const fs::path p(Path());
    return DeletePath() + p.stem().string() + "_" + FreshIdentifier() + p.extension().string() +
           ".tmp";
}

bool ArchivesDataBase_SO::IsOurTemp(const std::string& fileName) const {
    const fs::path p(Path());
    const std::string head = p.stem().string() + "_";
    const std::string tail = p.extension().string() + ".tmp";
    // Checked first, so the prefix, the suffix and the digits between them cannot overlap or lie
    // outside the name.
    if (fileName.size() != head.size() + 32 + tail.size()) return false;
    if (fileName.compare(0, head.size(), head) != 0) return false;
    if (fileName.compare(fileName.size() - tail.size(), tail.size(), tail) != 0) return false;
    // FreshIdentifier writes lower-case digits, so a name with upper-case ones is left alone.
    // Change both together, or stale files stay behind.
    for (size_t i = head.size(); i < head.size() + 32; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(fileName[i])) || std::isupper(fileName[i]))
            return false;
    return true;
}

void ArchivesDataBase_SO::RemoveStaleTemps() const {
    std::error_code ec;
    // If the folder cannot be opened, the iterator starts at its end and nothing is removed.
    for (const auto& e : fs::directory_iterator(DeletePath(), ec))
        if (e.is_regular_file(ec) && IsOurTemp(e.path().filename().string()))
            fs::remove(e.path(), ec);
}

engine::Json ArchivesDataBase_SO::ToJson() const {
    engine::Json doc = Type().Write(Self());
    // Not a reflected field but added to the document here, which is why Overlay handles this key
    // before it looks up fields.
    doc.set("version", kVersion);
    return doc;
}

bool ArchivesDataBase_SO::SaveFile() const {
    const std::string doc = ToJson().Dump();
    std::string error;
    if (!engine::Storage::WriteFileAtomic(FullPath(), kBom + doc, TempPath(), error)) {
        // The file keeps its old content; the archive in memory keeps its changes.
        engine::Log::Error("文件操作失败: " + error);
        return false;
    }
    engine::Log::Warning(doc);
    return true;
}

void ArchivesDataBase_SO::NewPlayerLogon(const std::string& name) {
    // An archive that already has a UID keeps it; only the name changes.
    if (UID == 0) {
        // 100 ns units since 1601, as a file time counts them.
        constexpr std::int64_t kEpochTo1601 = 11644473600LL * 10000000LL;
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        const std::int64_t fileTime =
            std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() / 100 + kEpochTo1601;
        // Counts steps of 10 microseconds and keeps seven digits, so the value stays between 0 and
        // 9999999 and fits an int. It repeats every 100 seconds.
        UID = static_cast<int>((fileTime / 100) % 10000000);
    }
    playerName = name;
    SaveFile();
}

float ArchivesDataBase_SO::Item(const std::string& name) const {
    // propertyS is shared by all archives and starts empty; until it is filled, every name gives 0
    // here and is ignored by SetItem.
    for (const Property& p : propertyS)
        if (name == p.name) return p.get(*this);
    return 0;
}

void ArchivesDataBase_SO::SetItem(const std::string& name, float value) {
    for (const Property& p : propertyS)
        if (name == p.name) return p.set(*this, value);
}

void ArchivesDataBase_SO::KeepAside(const std::string& text) const {
    const fs::path p(Path());
    // Named by the text, so starting again on the same broken file keeps one copy, not many.
    const std::string copy = DeletePath() + p.stem().string() + "_unreadable_" +
                             std::to_string(std::hash<std::string>{}(text) % 1000000007ULL) +
                             p.extension().string();
    std::error_code ec;
    if (fs::exists(copy, ec)) return;
    std::string error;
    if (engine::Storage::WriteFileAtomic(copy, text, error))
        engine::Log::Warning("存档的原文件已另存为: " + copy);
    else
        engine::Log::Error("文件操作失败: " + error);
}

// Returns true when there is nothing to report. Each false adds at least one line ending in a
// newline to problems, and LoadOver relies on that when it cuts off the last character.
bool ArchivesDataBase_SO::Overlay(const engine::Json& doc, std::string& problems) {
    const std::string file = FullPath();
    bool clean = true;
    for (const auto& [key, value] : doc.members()) {
        if (key == "version") {
            // Such a version is reported but does not stop the load; the other keys are still
            // read.
            if (!value.isNumber() || value.asDouble() > kVersion) {
                problems += file + ": key \"version\": the file was written by a newer game (" +
                            value.Dump() + "); what this game knows is read\n";
                clean = false;
            }
            continue;
        }
        const engine::FieldInfo* f = Type().FindField(key);
        if (!f) continue;  // keys of other games or versions are ignored
        // Read into a copy of the field's default, so a half-read value never lands.
        engine::ReadContext ctx;
        ctx.file = file;
        ctx.strict = false;
        // The read below works on the object itself, so the present value is kept as JSON and read
        // back if the new one fails halfway.
        engine::Json current = f->write(Self());
        if (!f->read(Self(), value, ctx)) {
            engine::ReadContext restore;
            restore.strict = false;
            f->read(Self(), current, restore);
            problems += ctx.error + "; the default is kept\n";
            clean = false;
        }
    }
    std::string mended;
    // Runs after the last key, so it judges the values the game will really use, defaults
    // included.
    if (Mend(mended)) {
        problems += file + ": " + mended + "\n";
        clean = false;
    }
    return clean;
}

void ArchivesDataBase_SO::LoadOver() {
    const std::string path = FullPath();
    RemoveStaleTemps();
    std::error_code ec;
    if (!fs::exists(path, ec)) {
        engine::Log::Warning("未找到存档，创建新存档: " + path);
        SaveFile();
        return;
    }
    std::string text, error;
    // A folder under this name skips both the read and the move aside; it is reported and stays
    // where it is.
    if (fs::is_directory(path, ec)) error = path + ": is a folder, not a file";
    if (error.empty() && !engine::Storage::ReadFile(path, text, error)) {
        // What cannot be read cannot be copied: it is moved aside before a save replaces it.
        const fs::path p(Path());
        const std::string aside = DeletePath() + p.stem().string() + "_unreadable_" +
                                  FreshIdentifier() + p.extension().string();
        fs::rename(path, aside, ec);
        error += ec ? std::string() : "; moved to " + aside;
    }
    if (!error.empty()) {
        engine::Log::Error(kLoadFailed + error);
        // The defaults stay in memory and nothing is written until the next save.
        return;
    }
    const std::string body = text.rfind(kBom, 0) == 0 ? text.substr(kBom.size()) : text;
    engine::Log::Warning("找到存档文件: " + path +
                         "\n内容长度: " + std::to_string(CharacterCount(body)));
    // An empty file, or one holding just the mark, counts as no data: the defaults stay, without
    // an error or a copy.
    if (body.empty()) return;
    engine::Json doc;
    if (!engine::Json::Parse(body, doc, error) || !doc.isObject()) {
        // Text such as [] parses without an error but is no object, so the message is made here.
        if (error.empty()) error = std::string("expected an object, found ") + doc.typeName();
        engine::Log::Error(kLoadFailed + path + ": " + error);
        KeepAside(text);
        return;
    }
    // Keys are taken one by one: a bad one keeps its default and the rest still count.
    std::string problems;
    if (!Overlay(doc, problems)) {
        engine::Log::Error(kLoadFailed + problems.substr(0, problems.size() - 1));
        KeepAside(text);
    }
    engine::Log::Warning("存档数据加载完成" + body);
}
