// The Hunspell plugin: Hunspell behind the C interface of speller.h, built
// as a module of its own so that only a process that needs Hunspell maps it.
// Nothing thrown leaves it: a failure reads as "cannot be made", a known word
// or no suggestions.
#include <QtGlobal>
#include <hunspell.hxx>
#include <memory>
#include <string>
#include <vector>

#include "platform/speller.h"

struct VexumSpeller {
    VexumSpeller(const char* aff, const char* dic) : hunspell(aff, dic), encoding(hunspell.get_dict_encoding()) {}
    Hunspell hunspell;
    std::string encoding;
};

namespace {

VexumSpeller* openPair(const char* affPath, const char* dicPath) {
    try {
        return new VexumSpeller(affPath, dicPath);
    } catch (...) {
        return nullptr;
    }
}

int spell(VexumSpeller* speller, const char* word, size_t length) {
    try {
        return speller->hunspell.spell(std::string(word, length)) ? 1 : 0;
    } catch (...) {
        return 1;
    }
}

void suggest(VexumSpeller* speller, const char* word, size_t length,
             int (*each)(void* context, const char* suggestion, size_t length), void* context) {
    std::vector<std::string> found;
    try {
        found = speller->hunspell.suggest(std::string(word, length));
    } catch (...) {
        return;
    }
    for (const std::string& s : found)
        if (each(context, s.data(), s.size()) == 0) return;
}

void add(VexumSpeller* speller, const char* word, size_t length) {
    try {
        speller->hunspell.add(std::string(word, length));
    } catch (...) {
    }
}

const char* encoding(const VexumSpeller* speller) { return speller->encoding.c_str(); }

void closePair(VexumSpeller* speller) { delete speller; }

const VexumSpellerCalls calls = {openPair, spell, suggest, add, encoding, closePair};

}  // namespace

extern "C" Q_DECL_EXPORT const VexumSpellerCalls* vexumSpellerCalls() { return &calls; }
