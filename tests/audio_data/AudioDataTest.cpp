// The game's sound files: every clip a rule or an asset names is shipped, decodes and is heard.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Json.h"
#include "engine/core/Resources.h"

namespace fs = std::filesystem;
using engine::AudioClip;
using engine::Json;

namespace {

// Serves both as the folder the tests walk and as the root given to Resources::SetRoot, so a path
// built by Collect is looked up in the same tree its asset came from.
const fs::path kData = WENDRY_DATA_DIR;

// The rms is a share of full scale, from 0 for silence to 1.
struct Level {
    float seconds = 0, rms = 0;
};

Level Measure(const AudioClip& clip) {
    double sum = 0;
    // Dividing by 32768 maps 16-bit samples into -1 to 1: a clip held at 16384 adds 0.25 per
    // sample and ends with an rms of 0.5.
    for (std::int16_t s : clip.samples()) sum += (s / 32768.0) * (s / 32768.0);
    // A clip without samples gets an rms of 0 instead of a division by zero, and so fails the
    // loudness check.
    const size_t n = clip.samples().size();
    return {clip.length(), n ? static_cast<float>(std::sqrt(sum / n)) : 0.0f};
}

// Sounds the code plays by name ("Effect/" + name); numbered families are spelled out.
const char* const kEffects[] = {"TerrorSound0",  "TerrorSound1", "TerrorSound2",
                                "TerrorSound3",  "TerrorSound4", "TerrorSound5",
                                "TerrorSound6",  "6AMChime",     "Hail",
                                "Lights_ShortL", "laugh",        "Rain_L",
                                "Breathe",       "Denied",       "FootStep_01",
                                "FootStep_02",   "Run_03",       "Heartbeat",
                                "CameraFailure", "Camera_sound", "AttackDoor1",
                                "Gear",          "CenserPickUp", "PowerUp",
                                "PowerDown",     "Coffee",       "Censer",
                                "UI_Star",       "Drink",        "SunmoteFinish",
                                "PadClose",      "Click",        "SE_SchoolBell_01",
                                "EnvSound_01",   "EnvSound_02",  "UI_On_JSD_Appear",
                                "rader",         "SE_Boom_02",   "Nightcairn"};
// Music keys ("BGM/" + key): the random night themes 1 to 8 and the named pieces.
const char* const kMusic[] = {"BGM1", "BGM2", "BGM3",    "BGM4",       "BGM5",     "BGM6",
                              "BGM7", "BGM8", "Ashwake", "Gravenstep", "Lullmark", "Dimhollow"};

// Where an asset names a sound, and what the game puts before the name to find it.
struct Reference {
    // The path is what AudioClip::Load is given; file and key just tell the reader of a failure
    // where the name was written.
    std::string file, key, path;
};

// Walks the document depth first and appends to out, repeats included; the caller drops those.
// Each object is judged by its own type, asset and button/window members, not by those of its
// parent.
void Collect(const Json& j, const std::string& file, std::vector<Reference>& out) {
    if (j.isArray()) {
        for (const Json& item : j.items()) Collect(item, file, out);
        return;
    }
    if (!j.isObject()) return;
    const Json* type = j.find("type");
    const Json* asset = j.find("asset");
    const bool source = type && type->isString() && type->asString() == "AudioSource";
    const bool voices = asset && asset->isString() && asset->asString() == "UnitAudioData_SO";
    const bool tips = asset && asset->isString() && asset->asString() == "TipData_SO";
    const bool jump = j.contains("button") && j.contains("window");  // a window transition
    for (const auto& [key, v] : j.members()) {
        // An empty string under these keys names no sound, so it is passed over instead of
        // becoming a bare folder path.
        if (v.isString() && !v.asString().empty()) {
            if (key == "audioPath") out.push_back({file, key, "Audio/Effect/" + v.asString()});
            if (key == "Bgm" || key == "music") out.push_back({file, key, "Audio/" + v.asString()});
            // The same key is read two ways: an AudioSource holds the whole path, a window
            // transition just the name under Audio/Effect/. A clip in another kind of object is
            // not collected.
            if (key == "clip" && source) out.push_back({file, key, v.asString()});
            if (key == "clip" && jump) out.push_back({file, key, "Audio/Effect/" + v.asString()});
        }
        // The names sit at data[].Data[].key. A key called "key" is too general to collect
        // wherever it turns up, so it is read just inside this asset.
        if (voices && key == "data")
            for (const Json& category : v.items())
                if (const Json* lines = category.find("Data"))
                    for (const Json& line : lines->items())
                        if (const Json* clip = line.find("key"); clip && clip->isString())
                            out.push_back({file, "Data.key", "Audio/" + clip->asString()});
        if (tips && key == "list")
            for (const Json& line : v.items())
                if (const Json* clip = line.find("value"); clip && clip->isString())
                    out.push_back({file, "list.value", "Audio/" + clip->asString()});
        // Also descends into the lists handled above; their "key" and "value" strings are not
        // added twice, because the general checks do not look for those names. Plain values return
        // at once.
        Collect(v, file, out);
    }
}

}  // namespace

TEST(AudioData, EveryShippedFileDecodesAndIsHeard) {
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(kData / "Audio")) {
        if (!entry.is_regular_file()) continue;
        SCOPED_TRACE(entry.path().string());
        EXPECT_EQ(entry.path().extension(), ".ogg") << "only Ogg Vorbis is shipped";
        const auto clip = AudioClip::LoadFile(entry.path().string());
        // An ASSERT, since the clip is dereferenced next; the first file that does not decode ends
        // the test, while the softer checks go on to the next file.
        ASSERT_TRUE(clip);
        const Level level = Measure(*clip);
        EXPECT_GE(level.seconds, 0.05f);
        // About -50 dBFS over the whole clip: a click is short but loud, a drone long and soft.
        EXPECT_GT(level.rms, 0.003f);
        ++files;
    }
    // With an empty Audio folder the loop would check nothing and pass.
    EXPECT_GT(files, 0);
}

TEST(AudioData, TheSoundsAndMusicTheRulesPlayAreShipped) {
    // Must come before the loads, which name their clips relative to this root. A sound the code
    // newly plays by name is covered here once it is added to kEffects or kMusic.
    engine::Resources::SetRoot(kData.string());
    for (const char* name : kEffects)
        EXPECT_TRUE(AudioClip::Load(std::string("Audio/Effect/") + name)) << name;
    for (const char* key : kMusic)
        EXPECT_TRUE(AudioClip::Load(std::string("Audio/BGM/") + key)) << key;
}

TEST(AudioData, EverySoundAnAssetNamesIsShipped) {
    engine::Resources::SetRoot(kData.string());
    std::vector<Reference> refs;
    for (const auto& entry : fs::recursive_directory_iterator(kData)) {
        if (entry.path().extension() != ".json") continue;
        std::string text, error;
        Json doc;
        ASSERT_TRUE(engine::Resources::ReadFile(entry.path().string(), text));
        ASSERT_TRUE(Json::Parse(text, doc, error)) << entry.path() << ": " << error;
        Collect(doc, fs::relative(entry.path(), kData).string(), refs);
    }
    // Names are compared after the prefix is added, so a clip named by many assets is loaded once,
    // and a missing one is reported with the first asset that named it.
    std::set<std::string> checked;
    for (const Reference& r : refs) {
        if (!checked.insert(r.path).second) continue;
        EXPECT_TRUE(AudioClip::Load(r.path))
            << r.file << " names " << r.path << " in \"" << r.key << "\"";
    }
    // Fails if Collect recognises nothing, for instance after its keys are renamed in the assets;
    // the loop above would then pass without a single load.
    EXPECT_FALSE(refs.empty());
}
