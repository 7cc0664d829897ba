// The sample projects in examples/ are written by the program itself. This test builds them
// with the project model; with QORVA_WRITE_EXAMPLES set to a folder it saves them there (run it
// with the repository's examples/ folder to refresh them), and it always checks that the
// committed files load as exactly what the model builds.

#include "chem/buffer.h"
#include "core/dsettings.h"
#include "core/files.h"
#include "project/dcs_solution.h"
#include "project/project_file.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

using namespace qorva;

namespace {

// One sample buffer: the system index for addEntry, the four inputs for its record, the free texts
// for "comment" and "notes", and whether it is ticked; active defaults to true, so only the
// unticked buffer has to state it.
struct ExampleBuffer {
    const char* name;
    int system;
    double volume; // ml
    double ph;
    double conc; // mol/l
    double temp; // °C
    const char* comment;
    const char* notes;
    bool active = true;
};

// One sample project: the file name under examples/, the document's name and description, and its
// buffers in entry order.
struct ExampleProject {
    const char* file;
    const char* name;
    const char* desc;
    std::vector<ExampleBuffer> buffers;
};

// The vector is built once, on the first call; its buffer order is the entry order that the
// committed files must match.
const std::vector<ExampleProject>& examples() {
    static const std::vector<ExampleProject> all = {
        {"protein_purification.buff",
         "His-tag protein purification",
         "Nickel affinity purification of a His-tagged protein from 2 l of E. coli culture.\r\n"
         "All buffers are used cold (4 \xC2\xB0"
         "C); add NaCl and imidazole after adjusting the pH.",
         {
             {"Lysis buffer", 15, 500.0, 8.0, 0.05, 4.0,
              "50 mM Tris-HCl pH 8.0; 300 mM NaCl; 10 mM imidazole",
              "Add 1 mM PMSF and 1 mg/ml lysozyme just before use.\r\n"
              "Sonicate on ice: 6 \xC3\x97 10 s pulses."},
             {"Wash buffer", 14, 1000.0, 7.5, 0.02, 4.0,
              "20 mM HEPES pH 7.5; 300 mM NaCl; 20 mM imidazole",
              "Wash with 20 column volumes & check A280 returns to baseline."},
             {"Elution buffer", 5, 250.0, 5.0, 0.1, 4.0,
              "100 mM sodium acetate pH 5.0 (low-pH elution)",
              "Neutralise fractions at once with 1/10 volume of 1 M Tris pH 8."},
             {"Storage buffer", 10, 250.0, 7.4, 0.05, 4.0,
              "50 mM sodium phosphate pH 7.4; 150 mM NaCl; 10 % glycerol",
              "Filter through 0.22 \xC2\xB5m.\r\nFlash-freeze aliquots in liquid nitrogen, "
              "store at \xE2\x88\x92"
              "80 \xC2\xB0"
              "C."},
         }},
        {"gels_and_culture.buff",
         "Gels, blotting and cell culture",
         "Buffers for Bis-Tris and Tricine gels, a CAPS transfer buffer and a HEPES stock for "
         "culture media.",
         {
             {"MES running buffer", 6, 1000.0, 6.5, 0.05, 25.0,
              "1\xC3\x97 MES SDS running buffer for Bis-Tris gels",
              "Add SDS to 0.1 % and EDTA to 1 mM after the pH is set."},
             {"Bis-Tris gel buffer", 7, 500.0, 6.4, 0.35, 25.0,
              "3.5\xC3\x97 gel buffer (0.35 M Bis-Tris-HCl)",
              "Store at 4 \xC2\xB0"
              "C for up to 3 months."},
             {"Tricine cathode buffer", 16, 1000.0, 8.25, 0.1, 25.0,
              "Cathode buffer for Tricine-SDS gels of small peptides",
              "Do not adjust with HCl: the pH comes from the Tricine/NaOH pair."},
             {"CAPS transfer buffer", 20, 1000.0, 10.0, 0.01, 4.0,
              "10 mM CAPS pH 10.0; 10 % methanol", "For blots of basic proteins; keep cold.",
              false},
             {"HEPES stock for media", 14, 100.0, 7.4, 1.0, 37.0,
              "1 M HEPES stock; dilute 1:40 into culture medium", "Sterile-filter; 25 mM final."},
         }},
    };
    return all;
}

// Builds the document through the same model calls the program uses. markSaved is never called,
// which does not matter here because only the stored keys are compared.
DCSSolution build(const ExampleProject& example) {
    DCSSolution doc;
    doc.create(example.name, example.desc);
    for (const ExampleBuffer& b : example.buffers) {
        EXPECT_TRUE(doc.addEntry(b.name, b.system)) << b.name;
        // addEntry appends, so the new entry is at index count - 1.
        DCSProject& entry = *doc.entryAt(doc.count() - 1);
        Buffer& buffer = entry.record();
        // The concentration first: the stocks' lower limit follows it.
        buffer.setInput(Buffer::kConcentration, b.conc, false);
        buffer.setInput(Buffer::kVolume, b.volume, false);
        buffer.setInput(Buffer::kPh, b.ph, false);
        buffer.setInput(Buffer::kTemperature, b.temp, false);
        // Recalculates once all four inputs are set; the check then fails the test, naming the
        // buffer, if the record reports the inputs as not feasible.
        buffer.recalculate(true);
        EXPECT_TRUE(buffer.feasible()) << b.name;
        entry.props().set("comment", b.comment);
        // Both free texts are switched on.
        entry.props().set("comment.active", "1");
        entry.props().set("notes", b.notes);
        entry.props().set("notes.active", "1");
        // setActive runs last, after the free texts are set; only the CAPS transfer buffer ends up
        // unticked.
        entry.setActive(b.active);
    }
    return doc;
}

// The keys that hold when and where a file was written.
bool isStamp(std::string_view key) {
    // These values differ between a committed file and a rebuild, so expectSame compares only
    // their keys.
    return key == "time.created" || key == "time.last" || key == "file";
}

void expectSame(const DProps& committed, const DProps& built) {
    const SProps a = committed.snapshot();
    const SProps b = built.snapshot();
    // The ASSERT stops the test before the loop could index past the end of the shorter list.
    ASSERT_EQ(a.count(), b.count());
    for (int i = 0; i < a.count(); ++i) {
        EXPECT_EQ(*a.keyAt(i), *b.keyAt(i));
        // Keys must match in order for every entry, but stamp values are skipped.
        if (!isStamp(*a.keyAt(i))) {
            EXPECT_EQ(*a.valueAt(i), *b.valueAt(i)) << *a.keyAt(i);
        }
    }
}

} // namespace

TEST(ExampleProjects, CommittedFilesAreWhatTheModelBuilds) {
    // When the variable is unset nothing is written, and the test only compares.
    const char* writeTo = std::getenv("QORVA_WRITE_EXAMPLES");
    for (const ExampleProject& example : examples()) {
        SCOPED_TRACE(example.file);
        DCSSolution built = build(example);
        if (writeTo) {
            ASSERT_TRUE(ProjectFile::save(built, std::string(writeTo) + "/" + example.file));
        }
        // What the model builds, as a file gives it back.
        DCSSolution expected;
        // Saving and reloading the built document as text gives it the keys that a save adds, such
        // as "app", "projects" and "time.last", so both sides of the comparison have the same key
        // list; "x" serves only as the file path.
        ASSERT_TRUE(ProjectFile::loadText(expected, ProjectFile::saveText(built, "x"), "x"));

        DCSSolution committed;
        // QORVA_TEST_DATA_DIR comes from the build; the path climbs two folders from it to reach
        // examples/.
        ASSERT_TRUE(ProjectFile::load(committed, std::string(QORVA_TEST_DATA_DIR) +
                                                     "/../../examples/" + example.file));
        // The document keys are compared first, then the entry count, then each entry's keys in
        // order.
        expectSame(committed.props(), expected.props());
        ASSERT_EQ(committed.count(), expected.count());
        for (int i = 0; i < committed.count(); ++i) {
            expectSame(committed.entryAt(i)->props(), expected.entryAt(i)->props());
        }
    }
}

// The examples as they were written before the catalogue's constants were revised: opened now,
// every buffer mixes the recipe it was saved with and describes the pKa it uses.
TEST(ExampleProjects, ProjectsSavedWithEarlierConstantsMixTheSameRecipe) {
    for (const char* file : {"protein_purification.buff", "gels_and_culture.buff"}) {
        SCOPED_TRACE(file);
        // These older files are kept under the test data folder, not under examples/.
        const std::string path = std::string(QORVA_TEST_DATA_DIR) + "/earlier_constants/" + file;
        // The raw text is read as well, so the values each block stored can be set against what
        // loading recomputes.
        const std::optional<std::string> text = readWholeFile(path);
        ASSERT_TRUE(text.has_value());
        DCSSolution loaded;
        ASSERT_TRUE(ProjectFile::load(loaded, path));
        // Loading must not mark the document modified, even though each record is recomputed.
        EXPECT_FALSE(loaded.isModified());
        ASSERT_GT(loaded.count(), 0);
        for (int i = 0; i < loaded.count(); ++i) {
            DSettings settings;
            // Block 0 is the document block, so entry i is block i + 1.
            settings.read(ProjectFile::blockAt(*text, i + 1));
            DProps saved;
            ASSERT_TRUE(settings.getSection("properties", saved));
            // The record's own keys lack the "buffer." prefix that the saved entry keys carry,
            // which is why the prefix is added when reading saved.
            const DProps& record = loaded.entryAt(i)->record().record();
            SCOPED_TRACE(saved.get("name"));
            // The description and the computed outputs (strength, both stock volumes, water) must
            // equal what the file stored.
            for (const char* key :
                 {"desc", "out.strength", "out.sln1.vol", "out.sln2.vol", "out.water"}) {
                EXPECT_EQ(record.get(key), saved.get(std::string("buffer.") + key)) << key;
            }
        }
    }
}
