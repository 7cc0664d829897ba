/*
 * Test projects are built from four fixed buffer specs. entryProps selects the spec's buffer
 * system, sets its concentration, volume, pH and temperature, and runs one recalculation. It then
 * writes the spec's name, comment and notes with their ".active" flags, and adds every key of the
 * computed record with the "buffer." prefix. labProject appends those four entries in spec order,
 * once per copy.
 */
#pragma once

// Projects for the layout tests, built the way the project model builds them: each buffer's
// record copied under "buffer." next to the entry's own keys.

#include "chem/buffer.h"
#include "core/dprops.h"
#include "core/text.h"
#include "report/report_project.h"

#include <string_view>

namespace qorva::test {

// The string views refer to text the caller owns. That text must stay alive at least until
// entryProps has used it, which is why projectOf builds each name in the loop body that calls
// entryProps.
struct BufferSpec {
    std::string_view name;
    // This is the index handed to Buffer::selectSystem.
    int system;
    double volume, ph, conc, temp;
    std::string_view comment; // printed when not empty
    std::string_view notes;   // printed when not empty
};

inline DProps entryProps(const BufferSpec& spec) {
    Buffer buffer;
    buffer.selectSystem(spec.system);
    // All four inputs are set first and recalculate(true) runs once at the end, so the record
    // holds values derived from the whole set. The system is selected before any input is set.
    buffer.setInput(Buffer::kConcentration, spec.conc, false);
    buffer.setInput(Buffer::kVolume, spec.volume, false);
    buffer.setInput(Buffer::kPh, spec.ph, false);
    buffer.setInput(Buffer::kTemperature, spec.temp, false);
    buffer.recalculate(true);

    DProps props;
    props.set("comment", spec.comment);
    // The flag is "1" only for non-empty text, so an empty comment gives "comment.active" = "0"
    // beside an empty "comment".
    props.set("comment.active", spec.comment.empty() ? "0" : "1");
    props.set("notes", spec.notes);
    props.set("notes.active", spec.notes.empty() ? "0" : "1");
    props.set("name", spec.name);
    props.set("active", "1");
    const DProps& record = buffer.record();
    // Every key of the buffer's record is copied, from index 0 to count() - 1, each joined onto
    // the "buffer." prefix.
    for (int i = 0; i < record.count(); ++i) {
        props.setJoined("buffer.", *record.keyAt(i), *record.valueAt(i));
    }
    return props;
}

// The four specs cover both states of each flag: the third has no comment, the fourth has no
// notes, and the first has notes with a CR LF break inside. projectOf cycles through them with i %
// 4.
inline constexpr BufferSpec kLabBuffers[] = {
    {"Tris lysis", 15, 500, 8.0, 0.05, 4,
     "Lysis buffer for E. coli pellets; add protease inhibitors just before use.",
     "Keep on ice.\r\nAdd lysozyme to 1 mg/ml and DNase I to 10 ug/ml on the day of use. "
     "Filter through 0.22 um when it is to be stored for more than a week."},
    {"HEPES wash", 14, 1000, 7.5, 0.02, 25, "Wash buffer for the affinity column.",
     "Degas before use."},
    {"Phosphate storage", 10, 250, 7.2, 0.1, 4, "",
     "Store at 4 C. Discard after one month or when it turns cloudy."},
    {"Acetate elution", 5, 100, 4.8, 0.1, 25,
     "Elution at low pH; neutralise the fractions with 1 M Tris pH 9 at once.", ""},
};

// copies = 3 gives 12 entries, the four specs repeated three times in order.
inline ReportProject labProject(int copies = 1) {
    ReportProject project;
    project.props.set("name", "Protein purification");
    // The escaped "\\n" stores a backslash followed by n, not a newline.
    project.props.set("desc", "Buffers for the His-tag purification of the spring batch\\n"
                              "Prepared in room 2.14");
    for (int c = 0; c < copies; ++c) {
        for (const BufferSpec& spec : kLabBuffers) {
            project.buffers.push_back(entryProps(spec));
        }
    }
    return project;
}

} // namespace qorva::test
