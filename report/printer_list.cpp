#include "report/printer_list.h"

#include "core/key_value_file.h"
#include "core/text.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cups/cups.h>
#include <memory>
#include <mutex>
#include <string>
#include <sys/socket.h>
#include <thread>

namespace qorva {

namespace {

constexpr double kMmPerInch = 25.4;
constexpr double kInchPerMm = 0.03937007874;
// The wait for a query is cut into steps so that the caller's window stays alive meanwhile.
constexpr auto kWaitStep = std::chrono::milliseconds(500);
constexpr auto kPauseStep = std::chrono::milliseconds(200);
// Asking the server for its list must not hang either: a server that accepts and never answers
// would block for minutes. The list is given the bound of one printer's query.
constexpr int kServerConnectMs = 2000;
// Without a resolution from the printer, pages are laid out for this one.
constexpr double kFallbackDpi = 300.0;

bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ')
        s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ')
        s.remove_suffix(1);
    return s;
}

// One printer's query. The block is shared by the waiting caller and the query thread, so a
// query that is given up can finish (or hang) on its own without touching freed memory.
struct Query {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    bool ok = false;
    int cancel = 0; // read by cupsConnectDest while it connects
    cups_dest_t* dest = nullptr;
    PrinterMetrics metrics;

    ~Query() {
        if (dest != nullptr)
            cupsFreeDests(1, dest);
    }
};

double resolutionOf(http_t* http, cups_dest_t* dest, cups_dinfo_t* info) {
    ipp_attribute_t* attribute = cupsFindDestDefault(http, dest, info, "printer-resolution");
    if (attribute == nullptr)
        attribute = cupsFindDestSupported(http, dest, info, "printer-resolution");
    if (attribute == nullptr || ippGetCount(attribute) < 1)
        return kFallbackDpi;
    int yres = 0;
    ipp_res_t units = IPP_RES_PER_INCH;
    ippGetResolution(attribute, 0, &yres, &units);
    const double dpi = units == IPP_RES_PER_CM ? yres * 2.54 : yres;
    return dpi > 0 ? dpi : kFallbackDpi;
}

// Network printers are asked themselves: what they answer is their real medium, and one that
// does not answer (switched off, gone from the network, hanging) cannot print either. Other
// queues (files, USB, raw sockets) are described by the scheduler.
bool asksDevice(const cups_dest_t& dest) {
    const char* uri = cupsGetOption("device-uri", dest.num_options, dest.options);
    if (uri == nullptr)
        return false;
    const std::string_view u(uri);
    return u.starts_with("ipp://") || u.starts_with("ipps://") || u.starts_with("http://") ||
           u.starts_with("https://");
}

// The medium the user chose for the queue, else the queue's default. libcups' own default
// lookup ignores the queue's default and takes US Letter.
bool defaultMedium(http_t* http, cups_dest_t* dest, cups_dinfo_t* info, cups_size_t& size) {
    const char* name = cupsGetOption("media", dest->num_options, dest->options);
    if (name == nullptr) {
        ipp_attribute_t* attribute = cupsFindDestDefault(http, dest, info, "media");
        name = attribute == nullptr ? nullptr : ippGetString(attribute, 0, nullptr);
    }
    if (name != nullptr &&
        cupsGetDestMediaByName(http, dest, info, name, CUPS_MEDIA_FLAGS_DEFAULT, &size) != 0)
        return true;
    return cupsGetDestMediaDefault(http, dest, info, CUPS_MEDIA_FLAGS_DEFAULT, &size) != 0;
}

// The default medium and resolution as http's end of the queue describes them; false when
// it does not say.
bool readMetrics(http_t* http, cups_dest_t* dest, PrinterMetrics& metrics) {
    cups_dinfo_t* info = cupsCopyDestInfo(http, dest);
    if (info == nullptr)
        return false;
    cups_size_t size{};
    bool ok = false;
    if (defaultMedium(http, dest, info, size)) {
        metrics = printerMetrics(resolutionOf(http, dest, info), size.width, size.length, size.left,
                                 size.top, size.right, size.bottom);
        metrics.media = UString(size.media);
        ok = metrics.usable();
    }
    cupsFreeDestInfo(info);
    return ok;
}

// Connects to the queue (the scheduler, or with CUPS_DEST_FLAGS_DEVICE the printer) within the
// bound; null when that fails or is cancelled.
http_t* connectTo(Query& query, unsigned flags, int connectMs, double ioSeconds) {
    char resource[1024] = {};
    http_t* http = cupsConnectDest(query.dest, flags, connectMs, &query.cancel, resource,
                                   sizeof resource, nullptr, nullptr);
    // The connect callback reports the opposite of the outcome; the socket tells the truth.
    if (http != nullptr && httpGetFd(http) < 0) {
        httpClose(http);
        return nullptr;
    }
    if (http != nullptr)
        httpSetTimeout(http, ioSeconds, nullptr, nullptr);
    return http;
}

void runQuery(const std::shared_ptr<Query>& query, int connectMs, double ioSeconds) {
    // On a fresh thread libcups has not read the server setting yet; without it the query asks
    // the device itself and finds nothing.
    cupsServer();
    ippPort();
    bool ok = false;
    PrinterMetrics metrics;
    bool reachable = true;
    if (asksDevice(*query->dest)) {
        http_t* device = connectTo(*query, CUPS_DEST_FLAGS_DEVICE, connectMs, ioSeconds);
        reachable = device != nullptr;
        if (device != nullptr) {
            ok = readMetrics(device, query->dest, metrics);
            // An answer without a usable medium (older printers) still proves the printer is
            // there; the scheduler describes it then.
            reachable = ok || cupsLastError() < IPP_STATUS_ERROR_BAD_REQUEST ||
                        cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND ||
                        cupsLastError() == IPP_STATUS_ERROR_ATTRIBUTES_OR_VALUES;
            httpClose(device);
        }
    }
    if (!ok && reachable && __atomic_load_n(&query->cancel, __ATOMIC_SEQ_CST) == 0) {
        if (http_t* http = connectTo(*query, CUPS_DEST_FLAGS_NONE, connectMs, ioSeconds)) {
            ok = readMetrics(http, query->dest, metrics);
            httpClose(http);
        }
    }
    std::lock_guard lock(query->mutex);
    query->metrics = metrics;
    query->ok = ok;
    query->finished = true;
    query->done.notify_all();
}

UString serverOf(const cups_dest_t& dest) {
    const char* uri = cupsGetOption("printer-uri-supported", dest.num_options, dest.options);
    if (uri == nullptr)
        return {};
    char scheme[32], user[256], host[256], resource[1024];
    int port = 0;
    if (httpSeparateURI(HTTP_URI_CODING_ALL, uri, scheme, sizeof scheme, user, sizeof user, host,
                        sizeof host, &port, resource, sizeof resource) < HTTP_URI_STATUS_OK)
        return {};
    const std::string_view h(host);
    if (h.empty() || h == "localhost" || h == "127.0.0.1" || h == "::1" || h.front() == '/')
        return {};
    return UString(h);
}

} // namespace

UString PropertiesExcludedStore::excluded() const {
    return properties_.value("excluded");
}

void PropertiesExcludedStore::saveExcluded(std::string_view list) {
    properties_.set("excluded", list, true);
}

std::vector<UString> splitPrinterNames(std::string_view list) {
    std::vector<UString> names;
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        const std::string_view name = trimmed(list.substr(0, comma));
        if (!name.empty())
            names.emplace_back(name);
        if (comma == std::string_view::npos)
            break;
        list.remove_prefix(comma + 1);
    }
    return names;
}

UString joinPrinterNames(const std::vector<UString>& names) {
    UString list;
    for (const UString& name : names) {
        if (!list.empty())
            list += ", ";
        list += name;
    }
    return list;
}

bool PrinterMetrics::usable() const {
    return std::fabs(resolution) >= 1e-7 && physicalWidth > 0 && physicalHeight > 0;
}

PrinterMetrics printerMetrics(double dpi, int widthHmm, int lengthHmm, int leftHmm, int topHmm,
                              int rightHmm, int bottomHmm) {
    PrinterMetrics m;
    m.resolution = dpi;
    m.paperWidthMm = widthHmm / 100.0;
    m.paperHeightMm = lengthHmm / 100.0;
    m.marginLeftMm = leftHmm / 100.0;
    m.marginTopMm = topHmm / 100.0;
    m.marginRightMm = rightHmm / 100.0;
    m.marginBottomMm = bottomHmm / 100.0;
    if (std::fabs(dpi) < 1e-7)
        return m;
    m.physicalWidth = m.paperWidthMm / kMmPerInch;
    m.physicalHeight = m.paperHeightMm / kMmPerInch;
    m.viewportWidth = static_cast<int>(std::lround(m.physicalWidth * dpi));
    m.viewportHeight = static_cast<int>(std::lround(m.physicalHeight * dpi));
    m.windowWidth = m.viewportWidth;
    m.windowHeight = m.viewportHeight;
    if (m.windowWidth > 4000) {
        const double down = 4000.0 / m.windowWidth;
        m.windowWidth = static_cast<int>(std::lround(m.windowWidth * down));
        m.windowHeight = static_cast<int>(std::lround(m.windowHeight * down));
    }
    if (m.windowWidth > 0) {
        m.scale = static_cast<double>(m.viewportWidth) / m.windowWidth;
        m.printScale = std::clamp(m.physicalWidth * (1.0 / m.scale) * 0.95, 1.0, 6.0);
    }
    m.printableWidth = (m.paperWidthMm - m.marginLeftMm - m.marginRightMm) * kInchPerMm;
    m.printableHeight = (m.paperHeightMm - m.marginTopMm - m.marginBottomMm) * kInchPerMm;
    return m;
}

PrinterList::PrinterList(ExcludedPrintersStore* store)
    : store_(store) {}

PrinterList::~PrinterList() = default;

void PrinterList::log(std::string_view line) const {
    if (log_)
        log_(line);
}

bool PrinterList::isExcluded(std::string_view name) const {
    if (store_ == nullptr)
        return false;
    for (const UString& excluded : splitPrinterNames(store_->excluded()))
        if (sameName(excluded, name))
            return true;
    return false;
}

void PrinterList::setExcluded(std::string_view name, bool excluded) {
    if (store_ == nullptr)
        return;
    std::vector<UString> names = splitPrinterNames(store_->excluded());
    std::erase_if(names, [name](const UString& n) { return sameName(n, name); });
    if (excluded)
        names.emplace_back(name);
    store_->saveExcluded(joinPrinterNames(names));
}

int PrinterList::enumerate(const Progress& progress) {
    names_.clear();
    printers_.clear();
    enumerated_ = true;
    serverFound_ = false;

    // The server is read from the environment again, so a changed CUPS_SERVER takes effect.
    cupsSetServer(nullptr);
    http_t* server = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                  kServerConnectMs, nullptr);
    if (server == nullptr) {
        log("WRN >> Cannot connect to the print server " + UString(cupsServer()));
        return 0;
    }
    serverFound_ = true;
    httpSetTimeout(server, std::max(1.0, bound_.count() / 1000.0), nullptr, nullptr);
    cups_dest_t* dests = nullptr;
    const int destCount = cupsGetDests2(server, &dests);
    httpClose(server);

    for (int i = 0; i < destCount; ++i) {
        const cups_dest_t& dest = dests[i];
        if (dest.instance != nullptr)
            continue; // an instance is the same queue with other options
        const UString name(dest.name);
        names_.push_back(name);
        log("Enumerating printers: " + name);
        const UString host = serverOf(dest);
        if (progress)
            progress("Connecting with " + name + (host.empty() ? UString() : " (" + host + ")") +
                     "...");
        if (isExcluded(name)) {
            log("Printer excluded: " + name);
            continue;
        }
        // Written before the query: when the query takes the program down, the printer stays
        // excluded at the next start.
        setExcluded(name, true);

        auto query = std::make_shared<Query>();
        cupsCopyDest(const_cast<cups_dest_t*>(&dest), 0, &query->dest);
        const auto start = std::chrono::steady_clock::now();
        const auto deadline = start + bound_;
        const int connectMs = static_cast<int>(std::max<long long>(1, bound_.count()));
        const double ioSeconds = std::max(1.0, bound_.count() / 1000.0);
        std::thread(runQuery, query, connectMs, ioSeconds).detach();

        bool ok = false;
        bool finished = false;
        for (;;) {
            {
                std::unique_lock lock(query->mutex);
                const auto until = std::min(deadline, std::chrono::steady_clock::now() + kWaitStep);
                query->done.wait_until(lock, until, [&] { return query->finished; });
                finished = query->finished;
                ok = query->ok;
                if (finished) {
                    if (ok)
                        printers_.push_back({name, host, query->metrics});
                    break;
                }
            }
            if (std::chrono::steady_clock::now() >= deadline)
                break;
            if (progress)
                progress({});
            std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
                kPauseStep, deadline - std::chrono::steady_clock::now()));
        }
        if (!finished) {
            // Stop a connection attempt still under way; a thread stuck further on ends when its
            // own timeout runs out and frees its block itself.
            __atomic_store_n(&query->cancel, 1, __ATOMIC_SEQ_CST);
        }
        if (!ok)
            log("ERR >> Cannot get info for printer: " + name);
        setExcluded(name, false);
    }
    if (dests != nullptr)
        cupsFreeDests(destCount, dests);
    return count();
}

const PrinterInfo* PrinterList::at(int index) const {
    return index >= 0 && index < count() ? &printers_[static_cast<std::size_t>(index)] : nullptr;
}

const PrinterInfo* PrinterList::find(std::string_view name) const {
    return at(indexOf(name));
}

int PrinterList::indexOf(std::string_view name) const {
    for (std::size_t i = 0; i < printers_.size(); ++i)
        if (sameName(printers_[i].name, name))
            return static_cast<int>(i);
    return -1;
}

} // namespace qorva
