#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

// The game's diagnostic log. Lines go to stderr and to every listener (the trace writer, tests).
class Log {
public:
    static void Info(const std::string& text) { Write(LogLevel::Info, text); }
    static void Warning(const std::string& text) { Write(LogLevel::Warning, text); }
    static void Error(const std::string& text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, const std::string& text);

    // Lines written since the last ClearLines, for tests.
    static const std::vector<LogLine>& Lines();
    static void ClearLines();
    static bool Contains(const std::string& fragment, LogLevel level = LogLevel::Warning);

    using Listener = std::function<void(const LogLine&)>;
    static int AddListener(Listener l);
    static void RemoveListener(int id);
    static void SetEcho(bool toStderr);
    static const char* LevelName(LogLevel level);
};

}  // namespace engine
