#pragma once
// The coded form of a course file: the signature "!!TALORIN", the length of
// the decoded text (32 bits, little-endian, below 65536), an expansion table
// of 256 entries (a length byte and that many bytes, for byte values 0 to 255)
// and a body in which every byte stands for its table entry.
#include <QtGlobal>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace vx {

inline constexpr std::string_view CodedSignature = "!!TALORIN";

enum class CodedFault {
    None,
    Size,   // declared length of 65536 or more, missing, or a body that expands past it
    Table,  // the file ends inside the expansion table
};

// Decodes the bytes that follow the signature, fed block by block, so a
// faulty file is refused before it is read to its end. The text never grows
// past the declared length.
class CodedDecoder {
public:
    void feed(const char* data, std::size_t n);
    // Call after the last block; a file that ended before its body is faulty.
    void finish();

    CodedFault fault() const { return fault_; }
    bool failed() const { return fault_ != CodedFault::None; }
    quint16 declaredSize() const { return declared_; }
    // The concatenated entries; at most declaredSize() bytes.
    const std::string& text() const { return text_; }

private:
    enum class Stage { Length, EntryLength, EntryBytes, Body, Done };
    Stage stage_ = Stage::Length;
    CodedFault fault_ = CodedFault::None;
    unsigned char lengthBytes_[4] = {};
    int lengthHave_ = 0;
    quint16 declared_ = 0;
    std::array<std::string, 256> table_;
    int entry_ = 0;             // table entry being read
    std::size_t entryLeft_ = 0; // bytes still missing from it
    std::string text_;
};

// Encodes a text of at most 65535 bytes so that decoding gives it back byte
// for byte. Byte values the text never uses are given its most frequent
// runs of bytes, which shrinks ordinary course text.
std::string encodeCoded(std::string_view plain);

}  // namespace vx
