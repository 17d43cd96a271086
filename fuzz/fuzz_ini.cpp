// The settings reader on any bytes, then a write and the bytes it would save.
#include <QString>
#include <cstdint>

#include "core/ini_file.h"
#include "fuzz_input.h"
#include "system/system_storage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vx::IniFile ini(vx::systemStorage(), QString::fromStdString(vxfuzz::writeInput(data, size)));
    const char* keys[][2] = {{"Multimedia", "Sound"},           {"multimedia", "GRAPHICS"},
                             {"Extras", "Allow Import"},        {"External Programs", "Word Processor"},
                             {"Spelling", "Start"},             {"Records", "Path"}};
    for (const auto& k : keys) {
        const std::string s = ini.readString(k[0], k[1], "fallback");
        if (s.size() > vx::IniFile::MaxStringLength) __builtin_trap();
        (void)ini.readBool(k[0], k[1], true);
        (void)ini.readInteger(k[0], k[1], 7);
    }
    // The writes come after the loop because they replace two of the values it reads from the
    // input.
    ini.writeString("Records", "Path", "somewhere");
    ini.writeBool("Multimedia", "Sound", false);
    // Both fallbacks, the empty string and true, differ from the values just written, so a lost
    // write trips the trap instead of passing as a default.
    if (ini.readString("Records", "Path", "") != "somewhere") __builtin_trap();
    if (ini.readBool("Multimedia", "Sound", true)) __builtin_trap();
    (void)ini.bytes();
    // The raw input also goes straight to the number parser, so bytes that form no section or key
    // still reach it.
    vx::IniFile::parseInteger(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
