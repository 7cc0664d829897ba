#pragma once

// The project file (".buff"): a sequence of named blocks, each holding settings text. The first
// block, "#solution", holds the document keys in the section "solution"; each further block,
// named after its buffer, holds one buffer entry in the section "properties": the record's
// values under "buffer." keys, then the entry's own keys.
//
// Block form: "<!--block:" name "-->" CR LF, the content, "<!--" name ":block-->" CR LF. Lines end
// in CR LF; text is UTF-8 without a byte-order mark. Files of older versions in the Windows-1252
// code page are converted when they are read. The free texts (buffer description and notes, the
// project description) are escaped to one line (value_escape.h).
//
// A save replaces the file all or nothing; a failed save or load leaves both the file and the
// document as they were.

#include "core/dsettings.h"
#include "core/ustring.h"
#include "project/dcs_project.h"
#include "project/dcs_solution.h"

#include <string_view>
#include <vector>

namespace qorva {

class ProjectFile {
public:
    static constexpr std::string_view kDocumentBlock = "#solution";
    static constexpr std::string_view kAppVersion = "1.1.1";

    // Writes doc to path and, on success, puts "version", "app", "projects", "file" (= path) and
    // "time.last" into it and marks it saved. False for an empty path or a file that cannot be
    // written (error, when given, gets the errno); the document then keeps its keys and its
    // modified state, and an existing file stays as it was.
    static bool save(DCSSolution& doc, std::string_view path, int* error = nullptr);

    // The file text save writes for doc at path (doc itself is not changed); empty when an
    // entry's name would not survive the block markers.
    static UString saveText(const DCSSolution& doc, std::string_view path);

    // Replaces doc by the project in the file at path. A file loads when it holds a "#solution"
    // block with a "solution" section (a project with no buffers loads too) or at least one
    // buffer entry. On success doc is marked saved with "file" = path and selection 0; on
    // failure doc is left as it was.
    static bool load(DCSSolution& doc, std::string_view path);
    // load from the file's bytes; path only goes into "file".
    static bool loadText(DCSSolution& doc, std::string_view bytes, std::string_view path);

    // The content of an entry block in both directions. saveEntry puts the section
    // "properties" into settings and returns true; the entry is not changed. loadEntry
    // returns false for settings without sections; otherwise it fills entry (reset first) and
    // marks it saved.
    static bool saveEntry(const DCSProject& entry, DSettings& settings);
    static bool loadEntry(const DSettings& settings, DCSProject& entry);

    // The block form of content; the empty text for an empty name.
    static UString wrapBlock(std::string_view content, std::string_view name);
    // The content of the first block with this exact name: from after its start marker to the
    // byte before its end marker (the LF of the content's last line); without an end marker,
    // to the end of the text less its last byte. Empty when there is no such block.
    static UString blockByName(std::string_view text, std::string_view name);
    // Block number index (from 0) in file order: its content, and its name in name (when
    // given). Each block gives its own content, also when another block has the same name.
    // A text without any block gives itself (with an empty name) as block 0. Empty when there
    // is no such block; a start marker without "-->" ends the blocks.
    static UString blockAt(std::string_view text, int index, UString* name = nullptr);

    struct Block {
        UString name;
        std::string_view content;
    };
    // Every block of text in order, as blockAt finds them.
    static std::vector<Block> blocks(std::string_view text);
};

} // namespace qorva
