/*
 * Keeps the registry of report layouts. Each source is read into a plain ICRLayout probe, make
 * turns the probe into the subclass its class names, and add files the result under the probe's
 * name. Built-in texts, single files and whole folders all go through add.
 */
#include "report/layout_registry.h"

#include "core/paths.h"
#include "report/icr_layout_labels.h"
#include "report/icr_layout_solution.h"
#include "report/layout_resources.h"

namespace qorva {

std::unique_ptr<ICRLayout> LayoutRegistry::make(const ICRLayout& probe) {
    const UString type = probe.layoutClass();
    if (type == ICRLayout::kClassBuffers) {
        return std::make_unique<ICRLayoutSolution>(probe);
    }
    if (type == ICRLayout::kClassLabels) {
        return std::make_unique<ICRLayoutLabels>(probe);
    }
    return nullptr;
}

bool LayoutRegistry::add(const ICRLayout& probe) {
    if (!probe.hasName()) {
        return false;
    }
    // A probe without a name, or of a class make does not know, is dropped, so such a file is not
    // registered.
    std::unique_ptr<ICRLayout> layout = make(probe);
    if (!layout) {
        return false;
    }
    layouts_.insert(probe.name(), std::move(layout));
    return true;
}

bool LayoutRegistry::loadFile(std::string_view path) {
    ICRLayout probe;
    probe.readFile(path);
    return add(probe);
}

bool LayoutRegistry::loadText(std::string_view text, std::string_view path) {
    ICRLayout probe;
    probe.readText(text, path);
    return add(probe);
}

std::size_t LayoutRegistry::loadBuiltIn() {
    std::size_t n = 0;
    for (const auto& [name, text] : builtInLayoutFiles()) {
        n += loadText(text, name) ? 1 : 0;
    }
    return n;
}

std::size_t LayoutRegistry::load(std::string_view folder, std::string_view rootFolder) {
    // rootFolder is read after folder, so its layout of a given name is the one inserted last.
    for (const std::string_view dir : {folder, rootFolder}) {
        if (dir.empty()) {
            continue;
        }
        for (const UString& file : listFolder(dir, kPattern)) {
            const UString path = joinPath(dir, file);
            if (pathKind(path) == PathKind::File) {
                loadFile(path);
            }
        }
    }
    // This is the total registered, including layouts present before this call, not just those
    // read now.
    return count();
}

} // namespace qorva
