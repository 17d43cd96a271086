/*
 * Checks how student records are turned into the record file's bytes and back. Encoding and
 * decoding are each tested against bytes built by layout.h, so an error made the same way in both
 * would still show. The last two tests cover a new student's record and changes made to text
 * fields inside an encoded record.
 */
#include <gtest/gtest.h>

#include "core/student_record.h"
#include "layout.h"

namespace {

// A student record by role and the same record written out from the layout.
struct Pair {
    // Printed when a check fails, to name the case.
    const char* what;
    vx::StudentRecord record;
    // For decoding, this is what the file holds and may differ from the record, which is what
    // reading it should give.
    layout::Student bytes;
};

// Cuts off whatever padding follows the fields, since the encoder yields only the field data.
std::string data(const layout::Student& s) { return layout::record(s).substr(0, size_t(vx::FieldWidthSum)); }

TEST(StudentRecord, EncodesEveryFieldAtItsOffset) {
    // Longer than the widest text field (255), so each text field has to cut it.
    const std::string longText(300, 'h');
    // Numbers are stored low byte first: 256 becomes the bytes 0, 1, 0, 0, and -1 becomes four
    // bytes of 255.
    const Pair cases[] = {
        {"empty", {}, {}},
        {"every field",
         {"SMITH, JOHN", "5B", "Well done", 45000, 3, 1200, 5000, "/r/SMITH, JOHN5B.HLD", "/r/para.txt"},
         {"SMITH, JOHN", "5B", "Well done", 45000, 3, 1200, 5000, "/r/SMITH, JOHN5B.HLD", "/r/para.txt"}},
        {"numbers at their limits", {"", "", "", -1, 2147483647, -2147483647 - 1, 256, "", ""},
         {"", "", "", -1, 2147483647, -2147483647 - 1, 256, "", ""}},
        {"texts wider than their fields are cut",
         {longText, longText, longText, 0, 0, 0, 0, longText, longText},
         {longText, longText, longText, 0, 0, 0, 0, longText, longText}},
        {"blanks are written as they are", {" A ", "", "", 0, 0, 0, 0, "", "  p "},
         {" A ", "", "", 0, 0, 0, 0, "", "  p "}},
    };
    for (const Pair& c : cases) {
        EXPECT_EQ(vx::EncodeStudentRecord(c.record), data(c.bytes)) << c.what;
        // The four extra bytes stand guard: the overload that writes into a buffer must leave them
        // as 'z'.
        std::string into(size_t(vx::FieldWidthSum) + 4, 'z');
        vx::EncodeStudentRecord(c.record, &into[0]);
        EXPECT_EQ(into.substr(0, size_t(vx::FieldWidthSum)), data(c.bytes)) << c.what;
        EXPECT_EQ(into.substr(size_t(vx::FieldWidthSum)), "zzzz") << c.what << ": nothing past the data";
    }
}

TEST(StudentRecord, DecodesTheTextAndNumberRulesOfTheFile) {
    std::string zeroInName = "ANNA";
    // Appended on its own because a literal with a zero inside would end there when made into a
    // string.
    zeroInName += '\0';
    zeroInName += "GARBAGE";
    // The literals are split after "\x85" and "\x01" because the next letters are hex digits and
    // would join the escape. Byte 0x85 is negative where char is signed, so a signed comparison
    // with 32 would wrongly trim it.
    const Pair cases[] = {
        {"every field", {"KIM", "4A", "See me", 45123, 0, -7, 2147483647, "hold", "wp"},
         {"KIM", "4A", "See me", 45123, 0, -7, 2147483647, "hold", "wp"}},
        {"a text ends at a zero byte", {"ANNA", "", "", 0, 0, 0, 0, "", ""}, {zeroInName}},
        {"bytes 0 to 32 trimmed at both ends, others kept",
         {"CHU, MAY", "\x85" "6A", "", 0, 0, 0, 0, "/h", ""},
         {"\t\x01" "CHU, MAY\x1f", "\x85" "6A", "", 0, 0, 0, 0, "  /h\r\n", ""}},
        {"a field filled to its width",
         {std::string(30, 'n'), std::string(15, 'c'), std::string(255, 'm'), 0, 0, 0, 0, "", ""},
         {std::string(30, 'n'), std::string(15, 'c'), std::string(255, 'm')}},
    };
    for (const Pair& c : cases) {
        EXPECT_EQ(vx::DecodeStudentRecord(data(c.bytes)), c.record) << c.what;
        // The 174 zero bytes that fill a 1000-byte record must not change the result.
        EXPECT_EQ(vx::DecodeStudentRecord(layout::record(c.bytes, 1000)), c.record) << c.what << ", larger record";
    }
    // One byte short is enough to give an empty record; the 'x' bytes would show if the fields
    // present were still read.
    EXPECT_EQ(vx::DecodeStudentRecord(std::string(size_t(vx::FieldWidthSum) - 1, 'x')), vx::StudentRecord())
        << "a record cut short reads as empty";
}

TEST(StudentRecord, ANewStudentStartsWithNameClassAndToday) {
    const vx::StudentRecord fresh = vx::NewStudentRecord("ABCDEFGHIJKLMNOPQRSTUVWXYZABCDE", " 5B", 45000);
    // Written as given, cut to the widths; read back without the blank.
    EXPECT_EQ(vx::EncodeStudentRecord(fresh), data({"ABCDEFGHIJKLMNOPQRSTUVWXYZABCDE", " 5B", "", 45000}));
    // The name given has 31 letters and the field holds 30, so the final E is lost.
    const vx::StudentRecord stored{"ABCDEFGHIJKLMNOPQRSTUVWXYZABCD", "5B", "", 45000, 0, 0, 0, "", ""};
    EXPECT_EQ(vx::DecodeStudentRecord(vx::EncodeStudentRecord(fresh)), stored);
}

TEST(StudentRecord, TextFieldsArePutInPlaceAndTheCommentReadWithItsPadding) {
    std::string bytes = data({"KIM", "4A", "old", 1, 2, 3, 4, "h", "w"});
    vx::PutRecordText(&bytes[0], vx::CommentField, "new one");
    // Rounds must still be 2 afterwards, as the next check compares the whole record.
    vx::PutRecordText(&bytes[0], vx::RoundsField, "ignored: a number field");
    EXPECT_EQ(bytes, data({"KIM", "4A", "new one", 1, 2, 3, 4, "h", "w"}));
    // The comment comes back at full width: 7 characters and 248 blanks.
    EXPECT_EQ(vx::RecordCommentBytes(bytes), layout::text("new one", 255));
    // Five bytes end before the comment begins at offset 45, so the result is empty.
    EXPECT_EQ(vx::RecordCommentBytes("short"), "");
}

}  // namespace
