#pragma once
// Wave files written byte by byte for tests: chunks with the lengths they
// claim, the plain format header and the RIFF chunk around them.
#include <QByteArray>
#include <QtEndian>

namespace vxtest {

inline QByteArray le16(quint16 v) {
    QByteArray b(2, '\0');
    qToLittleEndian(v, b.data());
    return b;
}
inline QByteArray le32(quint32 v) {
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

// A chunk with its body; `claimed` is the length its header states.
inline QByteArray chunk(const char* id, const QByteArray& body, qint64 claimed = -1) {
    QByteArray c = QByteArray(id, 4) + le32(quint32(claimed < 0 ? body.size() : claimed)) + body;
    if (body.size() % 2) c += '\0';
    return c;
}

inline QByteArray fmt(quint16 tag, quint16 channels, quint32 rate, quint16 bits, int blockAlign = -1) {
    const quint16 align = quint16(blockAlign < 0 ? channels * bits / 8 : blockAlign);
    return le16(tag) + le16(channels) + le32(rate) + le32(rate * align) + le16(align) + le16(bits);
}

inline QByteArray riff(const QByteArray& chunks, qint64 claimed = -1) {
    return "RIFF" + le32(quint32(claimed < 0 ? chunks.size() + 4 : claimed)) + "WAVE" + chunks;
}

}  // namespace vxtest
