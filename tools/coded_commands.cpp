// "lines", "decode" and "encode": how the program walks a course file, and
// the coded form of course files.
#include "tools/course_tool.h"

#include "core/coded_format.h"
#include "core/course_file.h"
#include "core/error.h"
#include "platform/save_file.h"
#include "system/system_storage.h"

#include <QFile>
#include <ostream>

namespace vx::tool {

// Replaces `bytes` only after the whole file was read; on either failure it keeps its former
// contents, and `error` names the path with Qt's reason.
bool readWholeFile(const std::string& path, std::string& bytes, std::string& error) {
    QFile file(QFile::decodeName(QByteArray::fromStdString(path)));
    if (!file.open(QIODevice::ReadOnly)) {
        error = "cannot open " + path + ": " + file.errorString().toStdString();
        return false;
    }
    const QByteArray data = file.readAll();
    // readAll() has no failure result of its own: it returns whatever it got, possibly nothing.
    // Only error() tells a failed read from an empty file.
    if (file.error() != QFileDevice::NoError) {
        error = "cannot read " + path + ": " + file.errorString().toStdString();
        return false;
    }
    // The explicit length keeps zero bytes inside the data; assigning from the pointer alone would
    // stop at the first one.
    bytes.assign(data.constData(), std::size_t(data.size()));
    return true;
}

bool writeWholeFile(const std::string& path, const std::string& bytes, std::string& error) {
    return saveFileWhole(path, QByteArray(bytes.data(), qsizetype(bytes.size())), error);
}

// Takes args[0] unchecked, so the caller must have made sure that a path was given. A file that is
// too long only gets a warning and still ends with 0; one that cannot be loaded ends with 1.
int linesCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const std::string& path = args[0];
    std::string failure;
    int failureCode = 0;
    // The callback stores into `failure` and `failureCode` by reference, so both are declared
    // before `file` and outlive it.
    TFileU file(vx::systemStorage(), path, [&](const std::string& name, int code) {
        failure = name;
        failureCode = code;
    });
    if (file.ErrorReported()) {
        // A reported name longer than the path carries a suffix that tells the kind of fault. For
        // path "a.thm" and name "a.thm [Table]" the comparison starts at 5 and finds " [Table]",
        // the expansion table; other suffixes are told as a faulty length.
        if (failure.size() > path.size()) {
            err << "vexum-course: " << path << " is a coded file with a faulty "
                << (failure.compare(path.size(), std::string::npos, " [Table]") == 0 ? "expansion table" : "length")
                << " (" << failure << ")\n";
        } else {
            err << "vexum-course: cannot read " << path << " (error code " << failureCode << ")\n";
        }
        return 1;
    }
    if (QFile(QFile::decodeName(QByteArray::fromStdString(path))).size() > MaxTextSize)
        err << "vexum-course: warning: " << path << " is longer than " << MaxTextSize
            << " bytes; the program reads only its first " << file.Size() << " bytes\n";

    // One output line per line the cursor visits: its position, a tab and
    // its bytes as the program sees them.
    for (std::string line = file.CurrentLine(); !file.CursorEmpty(); line = file.NextLine())
        out << file.Position() << '\t' << line << '\n';
    // Written after the loop in every case, so a file without lines gives this line alone.
    out << "-1\n";
    return 0;
}

namespace {

// The input and output files of "decode" and "encode"; a failure is told on
// `err` as the tool's message.
bool readInput(const std::string& path, std::string& bytes, std::ostream& err) {
    std::string error;
    if (readWholeFile(path, bytes, error)) return true;
    err << "vexum-course: " << error << '\n';
    return false;
}

bool writeOutput(const std::string& path, const std::string& bytes, std::ostream& err) {
    std::string error;
    if (writeWholeFile(path, bytes, error)) return true;
    err << "vexum-course: " << error << '\n';
    return false;
}

}  // namespace

// Nothing is written until decoding ended without a fault, so faulty input leaves the output file
// as it was.
int decodeCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const std::string& from = args[0];
    const std::string& to = args[1];
    std::string bytes;
    if (!readInput(from, bytes, err)) return 1;
    // compare() clips its range to the string, so an input shorter than the signature, even an
    // empty one, is simply unequal. Passing this test also means that the subtraction below cannot
    // wrap around.
    if (bytes.compare(0, CodedSignature.size(), CodedSignature) != 0) {
        err << "vexum-course: " << from << " is not a coded course file (it does not begin with \""
            << CodedSignature << "\")\n";
        return 1;
    }
    CodedDecoder decoder;
    decoder.feed(bytes.data() + CodedSignature.size(), bytes.size() - CodedSignature.size());
    // fault() is asked only after finish(): that a length is missing or a table is cut short shows
    // only once the input has ended.
    decoder.finish();
    switch (decoder.fault()) {
    case CodedFault::None:
        break;
    case CodedFault::Size:
        err << "vexum-course: " << from
            << " has a faulty length: it is 65536 or more, missing, or shorter than its body\n";
        return 1;
    case CodedFault::Table:
        err << "vexum-course: " << from << " ends inside its expansion table\n";
        return 1;
    }
    if (!writeOutput(to, decoder.text(), err)) return 1;
    out << to << ": " << decoder.text().size() << " bytes\n";
    return 0;
}

int encodeCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const std::string& from = args[0];
    const std::string& to = args[1];
    std::string plain;
    if (!readInput(from, plain, err)) return 1;
    // Exactly MaxTextSize bytes still pass. The test comes before encoding, so a longer text is
    // refused without writing an output file.
    if (plain.size() > std::size_t(MaxTextSize)) {
        err << "vexum-course: " << from << " is " << plain.size() << " bytes long; a course file holds at most "
            << MaxTextSize << " bytes\n";
        return 1;
    }
    const std::string coded = encodeCoded(plain);
    if (!writeOutput(to, coded, err)) return 1;
    out << from << ": " << plain.size() << " bytes, " << to << ": " << coded.size() << " bytes\n";
    return 0;
}

}  // namespace vx::tool
