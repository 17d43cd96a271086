// The course-file buffer on any bytes, plain or coded, walked forward and back
// with positions and saved cursors.
#include <cstdint>
#include <string>

#include "core/coded_format.h"
#include "core/course_file.h"
#include "fuzz_input.h"
#include "system/system_storage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The first byte chooses between the bytes as they are and the bytes as the
    // body of a coded file, so both readers see every input.
    std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] & 1) bytes = std::string(vx::CodedSignature) + bytes;

    // Quiet: a failure is no finding.
    TFileU file(vx::systemStorage(), vxfuzz::writeInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
                [](const std::string&, int) {});
    if (file.HasText() && file.Size() > bytes.size() && !(data[0] & 1)) __builtin_trap();

    vx::SavedCursor middle;
    int steps = 0;
    while (!file.CursorEmpty() && steps < 70000) {
        const qint32 pos = file.Position();
        if (pos < 0 || pos >= qint32(file.Size()) + 1) __builtin_trap();
        if (steps == 3) middle = file.SaveCursor();
        const std::string line = file.CurrentLine();
        (void)file.CurrentLineTail();
        if (line.size() > file.Size()) __builtin_trap();
        file.NextLine();
        ++steps;
    }
    if (file.Position() != -1) __builtin_trap();
    file.RestoreCursor(middle);
    for (int i = 0; i < 8 && !file.CursorEmpty(); ++i) file.PrevLine();
    file.ResetCursor();
    for (int i = 0; i < 4; ++i) {
        file.NextLine();
        if (!file.CursorEmpty()) file.PrevLine();
        file.NextLine();
    }
    return 0;
}
