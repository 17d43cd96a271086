// The hold file readers of the resume replay on any bytes, in the order the
// replay asks for them.
#include <QByteArray>
#include <cstdint>

#include "core/error.h"
#include "core/hold_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The first byte picks the order of the blocks, as different scripts
    // reach the three lists at different points.
    const uint8_t order = data[0];
    vx::HoldReader reader(QByteArray(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1)));
    try {
        for (int i = 0; i < 3; ++i) (void)reader.readLine();
        for (int step = 0; step < 6; ++step) {
            switch ((order >> (step % 4 * 2)) & 3) {
            case 0: {
                for (const vx::HoldItem& item : reader.readPreBlock())
                    if (item.text.empty()) __builtin_trap();  // an empty item never enters a list
                break;
            }
            case 1:
                for (const std::string& s : reader.readListBlock())
                    if (s.empty()) __builtin_trap();
                break;
            default: (void)reader.readLine(); break;
            }
        }
    } catch (const vx::VxError&) {
    }
    try {
        (void)vx::parseInteger(std::string(reinterpret_cast<const char*>(data), size));
    } catch (const vx::VxError&) {
    }
    return 0;
}
