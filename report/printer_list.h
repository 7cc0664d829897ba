#pragma once

// The printers reports can be printed on: every CUPS destination by name, and those whose query
// answered, with their page metrics.
//
// Use:
//     PropertiesExcludedStore store(app.properties());   // or any ExcludedPrintersStore
//     PrinterList printers(&store);
//     printers.setLog([&](std::string_view line) { app.log().log(std::nullopt, line); });
//     const int usable = printers.enumerate([&](std::string_view status) { splash(status); });
//     if (usable == 0) ...show "printers.failed" once...
//     printers.names();            // all destinations, enumeration order (the settings dialog)
//     printers.printers();         // the usable ones (the reports window's list)
//     printers.find("office");     // PrinterInfo with its page metrics, or null
//
// A printer whose query may hang is written into the "excluded" setting before it is asked and
// taken out again afterwards, so a printer that takes the program down stays excluded at the
// next start. Each query runs on a thread of its own and is given up after queryBound() in all
// ("Cannot get info for printer: NAME"); the printer is then left out of the usable list. With no
// CUPS server at all, enumerate() answers 0 at once; a server that never answers costs the bound.

#include "core/ustring.h"

#include <chrono>
#include <functional>
#include <string_view>
#include <vector>

namespace qorva {

class KeyValueFile;

// Where the "excluded" list lives (the application's properties store). save writes through at
// once: the next start must see it even when this one does not end normally.
class ExcludedPrintersStore {
public:
    virtual ~ExcludedPrintersStore() = default;
    // Names joined with ", ".
    virtual UString excluded() const = 0;
    virtual void saveExcluded(std::string_view list) = 0;
};

// The store in a key-value file (the properties store) under "excluded", written at once.
class PropertiesExcludedStore : public ExcludedPrintersStore {
public:
    explicit PropertiesExcludedStore(KeyValueFile& properties)
        : properties_(properties) {}
    UString excluded() const override;
    void saveExcluded(std::string_view list) override;

private:
    KeyValueFile& properties_;
};

// The store in memory (tests, and callers without a properties store).
class MemoryExcludedStore : public ExcludedPrintersStore {
public:
    UString excluded() const override { return list_; }
    void saveExcluded(std::string_view list) override {
        list_ = UString(list);
        ++saves_;
    }
    int saves() const { return saves_; }

private:
    UString list_;
    int saves_ = 0;
};

// "A, B" -> {"A", "B"} (blanks around names dropped, empty names skipped), and back.
std::vector<UString> splitPrinterNames(std::string_view list);
UString joinPrinterNames(const std::vector<UString>& names);

// The page of a printer's default medium at its default resolution.
struct PrinterMetrics {
    double resolution = 0;      // dots per inch
    double paperWidthMm = 0;    // the whole sheet
    double paperHeightMm = 0;   //
    double marginLeftMm = 0;    // the parts of the sheet the printer cannot reach
    double marginTopMm = 0;     //
    double marginRightMm = 0;   //
    double marginBottomMm = 0;  //
    int windowWidth = 0;        // the sheet in dots, scaled down to at most 4000 wide
    int windowHeight = 0;       //
    int viewportWidth = 0;      // the sheet in dots
    int viewportHeight = 0;     //
    double scale = 0;           // viewport width / window width
    double physicalWidth = 0;   // inches
    double physicalHeight = 0;  //
    double printScale = 1;      // physical width x window / viewport x 0.95, within 1..6
    double printableWidth = 0;  // inches
    double printableHeight = 0; //
    UString media;              // the medium's name, e.g. "iso_a4_210x297mm"

    // False when the resolution or the size is unusable (the printer is then left out).
    bool usable() const;
};

// The sheet of a medium (hundredths of mm, as CUPS gives them) at a resolution.
PrinterMetrics printerMetrics(double dpi, int widthHmm, int lengthHmm, int leftHmm, int topHmm,
                              int rightHmm, int bottomHmm);

struct PrinterInfo {
    UString name;
    UString server; // the host of a remote queue, empty for a local one
    PrinterMetrics metrics;
};

class PrinterList {
public:
    using LogSink = std::function<void(std::string_view line)>;
    using Progress = std::function<void(std::string_view status)>;

    static constexpr std::chrono::milliseconds kDefaultQueryBound{10000};

    // The store is not owned and may be null (nothing is then excluded or saved).
    explicit PrinterList(ExcludedPrintersStore* store = nullptr);
    ~PrinterList();
    PrinterList(const PrinterList&) = delete;
    PrinterList& operator=(const PrinterList&) = delete;

    void setStore(ExcludedPrintersStore* store) { store_ = store; }
    void setLog(LogSink log) { log_ = std::move(log); }
    // How long one printer's query may take in all before it is given up.
    void setQueryBound(std::chrono::milliseconds bound) { bound_ = bound; }
    std::chrono::milliseconds queryBound() const { return bound_; }

    // Empties both lists and asks the CUPS server named by the environment (CUPS_SERVER, else
    // the system's) for its destinations, then queries each one not excluded. progress gets
    // "Connecting with NAME (server)..." per printer and an empty text while a query is awaited
    // (so a window can repaint). Returns the number of usable printers.
    int enumerate(const Progress& progress = {});
    bool enumerated() const { return enumerated_; }
    // False when the last enumeration found no server to ask.
    bool serverFound() const { return serverFound_; }

    // Every destination, in enumeration order, excluded ones included.
    const std::vector<UString>& names() const { return names_; }
    // The usable printers, in enumeration order.
    const std::vector<PrinterInfo>& printers() const { return printers_; }
    int count() const { return static_cast<int>(printers_.size()); }
    const PrinterInfo* at(int index) const;
    // By name, letter case ignored; null when it is not usable.
    const PrinterInfo* find(std::string_view name) const;
    // The usable index of name, -1 when absent.
    int indexOf(std::string_view name) const;

private:
    void log(std::string_view line) const;
    bool isExcluded(std::string_view name) const;
    void setExcluded(std::string_view name, bool excluded);

    ExcludedPrintersStore* store_ = nullptr;
    LogSink log_;
    std::chrono::milliseconds bound_ = kDefaultQueryBound;
    std::vector<UString> names_;
    std::vector<PrinterInfo> printers_;
    bool enumerated_ = false;
    bool serverFound_ = false;
};

} // namespace qorva
