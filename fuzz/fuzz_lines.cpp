// Line kinds, directives, section names and the "//pre" count on any line.
#include <cstdint>
#include <string_view>

#include "core/error.h"
#include "core/script_lines.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view all(reinterpret_cast<const char*>(data), size);
    std::string sections;
    std::size_t start = 0;
    // A script has a few hundred lines; more only repeats the same checks.
    for (int lines = 0; start <= all.size() && lines < 512; ++lines) {
        std::size_t end = all.find('\0', start);
        if (end == std::string_view::npos) end = all.size();
        const std::string_view line = all.substr(start, end - start);
        (void)vx::lineKind(line);
        if (const auto d = vx::matchDirective(line)) (void)vx::directiveText(*d);
        (void)vx::preCount(line);
        // As the interpreter does: only a "//pre" line is read for its count.
        if (vx::matchDirective(line) == vx::Directive::Pre) {
            try {
                (void)vx::preCountOrThrow(line);
            } catch (const vx::VxError&) {
            }
        }
        (void)vx::isHelpLine(line);
        const std::string name = vx::sectionName(line);
        if (name.size() > vx::MaxSectionName) __builtin_trap();
        if (sections.size() < 8192) vx::appendSection(sections, name);
        (void)vx::sectionPosition(sections, name);
        (void)vx::isIntroSection(name);
        (void)vx::isEditSection(name);
        start = end + 1;
    }
    return 0;
}
