#pragma once
// Hunspell behind a narrow C interface, in the plugin vexum-hunspell beside
// the program (plugins.h). The spelling dictionary loads it at the first
// word its word store leaves undecided, the first list of suggestions, or
// at opening a dictionary the store cannot read. Header-only: the plugin
// needs nothing of the program. Words are bytes in the dictionary's
// encoding, with their length.
#include <cstddef>

extern "C" {

// One .aff/.dic pair as Hunspell has read it.
struct VexumSpeller;

struct VexumSpellerCalls {
    // The pair read; null when Hunspell could not be made.
    VexumSpeller* (*open)(const char* affPath, const char* dicPath);
    // 1 when the dictionary knows the word (and when Hunspell failed to tell).
    int (*spell)(VexumSpeller* speller, const char* word, size_t length);
    // Hands the suggestions for the word to `each`, nearest first, until it
    // returns 0 or there are no more.
    void (*suggest)(VexumSpeller* speller, const char* word, size_t length,
                    int (*each)(void* context, const char* suggestion, size_t length), void* context);
    // Knows the word from now on (until closed; nothing is written).
    void (*add)(VexumSpeller* speller, const char* word, size_t length);
    // The encoding the .aff names, as written there; "" when it names none.
    // Valid until the pair is closed.
    const char* (*encoding)(const VexumSpeller* speller);
    void (*close)(VexumSpeller* speller);
};

// The plugin's one entry point: its calls, which live as long as the process.
using VexumSpellerEntry = const VexumSpellerCalls* (*)();
}

#define VEXUM_SPELLER_ENTRY "vexumSpellerCalls"
