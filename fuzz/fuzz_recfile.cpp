// The record file on any bytes: header validation, then every read of an
// opened file (counter record, student list, student records, fields).
#include <cstdint>
#include <string>

#include "core/error.h"
#include "core/record_file.h"
#include "core/record_store.h"
#include "fuzz_input.h"
#include "system/system_storage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    // The first two bytes choose a record size for files whose header does not
    // give a valid one, so the record readers see every file.
    const int fallbackSize = vx::FieldWidthSum + ((data[0] << 8) | data[1]) % 2048;
    const std::string bytes(reinterpret_cast<const char*>(data) + 2, size - 2);

    const vx::RecordHeader header = vx::ParseRecordHeader(bytes);
    const std::string path = vxfuzz::writeInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    vx::RecordStore records;
    records.recordSize = header.valid ? header.recordSize : fallbackSize;
    try {
        std::unique_ptr<TRecFile> f = records.open(vx::systemStorage(), path);
        if (records.nextSlot < 0 || records.nextSlot >= vx::MaxStudents) __builtin_trap();
        if (records.studentCount < 0 || records.studentCount > vx::MaxStudents) __builtin_trap();
        records.readStudentList(*f);
        for (int slot = 0; slot < records.studentCount && slot < 3; ++slot) {
            records.loadStudent(*f, slot);
            for (int field = 0; field < vx::FieldCount; ++field) {
                (void)TextField(*f, field);
                (void)NumberField(*f, field);
            }
            (void)FieldByName(*f, "Name");
            (void)FieldByName(*f, "No such field");
        }
        CloseRecordFile(*f);
    } catch (const vx::VxError&) {
    }
    return 0;
}
