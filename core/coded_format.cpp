/*
 * Converts text to and from the coded form. The decoder is a state machine whose position lives in
 * its members, so feed() may be given blocks cut at any byte; finish() then judges whether the
 * input ended too early. The encoder starts with a table in which each used byte stands for
 * itself, merges adjacent pairs into free codes while that saves bytes, then writes signature,
 * length, table and body in the order the decoder expects.
 */
#include "core/coded_format.h"

#include <stdexcept>
#include <vector>

namespace vx {

void CodedDecoder::feed(const char* data, std::size_t n) {
    std::size_t i = 0;
    while (i < n && !failed() && stage_ != Stage::Done) {
        switch (stage_) {
        case Stage::Length:
            lengthBytes_[lengthHave_++] = static_cast<unsigned char>(data[i++]);
            if (lengthHave_ == 4) {
                // The text's size is kept in 16 bits; a longer one is refused.
                if (lengthBytes_[2] != 0 || lengthBytes_[3] != 0) {
                    fault_ = CodedFault::Size;
                    return;
                }
                // Low byte first: 0x2C, 0x01, 0, 0 gives 44 + 256 = 300.
                declared_ = static_cast<quint16>(lengthBytes_[0] | (lengthBytes_[1] << 8));
                text_.reserve(declared_);
                stage_ = Stage::EntryLength;
            }
            break;
        case Stage::EntryLength:
            entryLeft_ = static_cast<unsigned char>(data[i++]);
            // An empty entry has no bytes to wait for, so it is complete at once and the next
            // length byte follows.
            if (entryLeft_ > 0) {
                stage_ = Stage::EntryBytes;
            } else if (++entry_ == 256) {
                stage_ = Stage::Body;
            }
            break;
        case Stage::EntryBytes: {
            // An entry may straddle two blocks: take what this one holds and let entryLeft_ carry
            // the remainder into the next call.
            const std::size_t take = std::min(entryLeft_, n - i);
            table_[entry_].append(data + i, take);
            i += take;
            entryLeft_ -= take;
            if (entryLeft_ == 0) stage_ = (++entry_ == 256) ? Stage::Body : Stage::EntryLength;
            break;
        }
        case Stage::Body:
            for (; i < n; ++i) {
                const std::string& e = table_[static_cast<unsigned char>(data[i])];
                // Tested before appending, so the text stays within its limit: with 5 declared and
                // 4 decoded, a two-byte entry is refused.
                if (text_.size() + e.size() > declared_) {
                    fault_ = CodedFault::Size;
                    return;
                }
                text_ += e;
            }
            break;
        case Stage::Done:
            break;
        }
    }
}

void CodedDecoder::finish() {
    if (failed()) return;
    if (stage_ == Stage::Length) fault_ = CodedFault::Size;
    else if (stage_ != Stage::Body && stage_ != Stage::Done) fault_ = CodedFault::Table;
    stage_ = Stage::Done;
}

namespace {

// Byte-pair merging: repeatedly give the adjacent pair of codes that saves the
// most bytes (its occurrences minus the length its table entry costs) to a free
// code. Entries hold fully expanded text, so a code that no longer occurs in
// the body can be given away again.
constexpr int MaxMerges = 4000;  // bounds the work on pathological input

}  // namespace

std::string encodeCoded(std::string_view plain) {
    if (plain.size() > 65535) throw std::length_error("text over 65535 bytes");

    std::array<std::string, 256> table;
    std::vector<unsigned char> body(plain.begin(), plain.end());
    std::array<int, 256> uses{};
    for (unsigned char b : body) ++uses[b];
    for (int c = 0; c < 256; ++c)
        if (uses[c] > 0) table[c] = std::string(1, static_cast<char>(c));

    std::vector<int> pairCount(65536);
    for (int merge = 0; merge < MaxMerges && body.size() > 1; ++merge) {
        int freeCode = -1;
        for (int c = 0; c < 256 && freeCode < 0; ++c)
            if (uses[c] == 0) freeCode = c;
        if (freeCode < 0) break;

        std::fill(pairCount.begin(), pairCount.end(), 0);
        for (std::size_t i = 0; i + 1 < body.size(); ++i) {
            const int p = (body[i] << 8) | body[i + 1];
            ++pairCount[p];
            // "aaa" holds one "aa" to replace, not two.
            if (body[i] == body[i + 1] && i + 2 < body.size() && body[i + 2] == body[i]) ++i;
        }
        int best = -1;
        long bestGain = 0;
        for (int p = 0; p < 65536; ++p) {
            if (pairCount[p] == 0) continue;
            const std::size_t len = table[p >> 8].size() + table[p & 0xFF].size();
            // An entry's length is written as a single byte, so a longer expansion could not be
            // stored.
            if (len > 255) continue;
            // Each replacement shortens the body by one byte, while the new entry adds len bytes
            // to the table. A pair seen 10 times that expands to 3 bytes gains 7; a gain of zero
            // or less is never chosen, which ends the merging.
            const long gain = long(pairCount[p]) - long(len);
            if (gain > bestGain) {
                bestGain = gain;
                best = p;
            }
        }
        if (best < 0) break;

        const unsigned char a = static_cast<unsigned char>(best >> 8);
        const unsigned char b = static_cast<unsigned char>(best & 0xFF);
        table[freeCode] = table[a] + table[b];
        // Compacts the body in place; out never overtakes i, so no unread byte is overwritten.
        // Scanning from the left pairs up runs just as the counting did.
        std::size_t out = 0;
        for (std::size_t i = 0; i < body.size(); ++i) {
            if (i + 1 < body.size() && body[i] == a && body[i + 1] == b) {
                body[out++] = static_cast<unsigned char>(freeCode);
                --uses[a];
                --uses[b];
                ++uses[freeCode];
                ++i;
            } else {
                body[out++] = body[i];
            }
        }
        body.resize(out);
        // A code whose last use was merged away gives up its entry, which saves those table bytes
        // and makes the code free for a later round.
        for (unsigned char c : {a, b})
            if (uses[c] == 0) table[c].clear();
    }

    std::string coded(CodedSignature);
    const auto n = static_cast<quint32>(plain.size());
    // The size check at the top keeps the upper two bytes zero, as the decoder requires.
    for (int shift = 0; shift < 32; shift += 8) coded.push_back(static_cast<char>((n >> shift) & 0xFF));
    for (const std::string& e : table) {
        coded.push_back(static_cast<char>(e.size()));
        coded += e;
    }
    coded.append(body.begin(), body.end());
    return coded;
}

}  // namespace vx
