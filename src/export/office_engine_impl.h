// What the files of the real engine share: the process and its connection
// (OfficeEngine::Impl), the conversions to and from UNO, and the messages.
// Private to the export library.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <list>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <rtl/ustring.hxx>

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/frame/XComponentLoader.hpp>
#include <com/sun/star/lang/DisposedException.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/table/BorderLine2.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>

#include "export/office_engine.h"

namespace morivane {

namespace css = com::sun::star;

namespace office {

namespace fs = std::filesystem;
using rtl::OString;
using rtl::OUString;
using css::uno::Any;
using css::uno::Reference;
using css::uno::Sequence;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;
using Clock = std::chrono::steady_clock;

inline const std::string kCannotStart = "表計算エンジン（LibreOffice）を起動できませんでした。";
inline const std::string kEngineLost = "表計算エンジンが途中で終了したため、出力を完了できませんでした。";
inline const std::string kEngineHung = "表計算エンジンが応答しなくなったため、出力を中止しました。";

inline OUString u(std::string_view s) { return OUString(s.data(), static_cast<sal_Int32>(s.size()), RTL_TEXTENCODING_UTF8); }
inline std::string utf8(const OUString& s) {
    const OString o = OUStringToOString(s, RTL_TEXTENCODING_UTF8);
    return std::string(o.getStr(), static_cast<std::size_t>(o.getLength()));
}

// A file URL from a path, byte by byte: the engine reads the escapes as UTF-8.
OUString fileUrl(const fs::path& path);

inline css::beans::PropertyValue prop(const char* name, Any value) {
    css::beans::PropertyValue p;
    p.Name = OUString::createFromAscii(name);
    p.Value = std::move(value);
    return p;
}

inline Sequence<css::beans::PropertyValue> props(std::initializer_list<css::beans::PropertyValue> list) {
    return Sequence<css::beans::PropertyValue>(list.begin(), static_cast<sal_Int32>(list.size()));
}

inline css::table::BorderLine2 line(sal_Int16 style, sal_uInt32 width) {
    css::table::BorderLine2 l;
    l.Color = 0;
    l.LineStyle = style;
    l.LineWidth = width;
    l.OuterLineWidth = static_cast<sal_Int16>(width);
    return l;
}

// A name no other engine of this or another process uses.
std::string uniquePipeName();

// Gives every sheet a page style of its own, a copy of its style whose page
// count fields show that sheet's own count and whose numbers start afresh:
// printed together, each sheet's pages read as the sheet printed alone. A
// style that fits the sheet to the page width gets the zoom that fit finds
// instead, found once, so that each page is not fitted again.
void numberEverySheetOnItsOwn(const Reference<css::lang::XComponent>& doc,
                              const std::vector<Reference<css::sheet::XSpreadsheet>>& sheets);

}  // namespace office

struct OfficeEngine::Impl {
    using Clock = office::Clock;
    template <class T>
    using Reference = office::Reference<T>;

    OfficeEngineOptions options;
    std::filesystem::path profile;
    std::string pipe;
    // The sockets the engine listens on, left in /tmp when it is killed.
    std::vector<std::filesystem::path> sockets;
    pid_t child = -1;
    bool reaped = false;
    bool connected = false;
    int status = 0;

    // A watchdog ends an engine that does not come back from a call in time:
    // the blocked call then fails like one to a crashed engine.
    std::atomic<pid_t> watchedGroup{0};
    std::atomic<std::int64_t> deadline{0};  // steady clock ticks; 0 = no call running
    std::atomic<bool> hung{false};
    bool lost = false;  // a call found the engine gone
    std::atomic<bool> ending{false};
    std::thread watchdog;
    int depth = 0;

    Reference<css::uno::XComponentContext> remote;
    Reference<css::frame::XComponentLoader> loader;
    std::list<Reference<css::lang::XComponent>> documents;  // closed at the end
    bool printsAllSheets = false;  // the engine's option set for a print of every sheet

    // The process (office_process.cpp).
    void startWatchdog();
    void arm(std::chrono::milliseconds limit) { deadline = (Clock::now() + limit).time_since_epoch().count(); }
    bool childRunning();
    void spawn();
    // Profiles left by a process that was killed before it could remove them,
    // with what its engine left in /tmp and beside a file it was saving.
    static void removeAbandonedProfiles();
    // Notes in the profile what a kill would leave, for the next start to remove.
    void recordSockets();
    void noteSaving(const std::filesystem::path& folder, const std::string& temporaryName);
    void doneSaving();
    void start();
    // Ends the engine whatever state it is in; never throws.
    void stop() noexcept;

    // The connection (office_workbook.cpp).
    Reference<css::lang::XComponent> load(const std::filesystem::path& path, bool asTemplate);
    void close(const Reference<css::lang::XComponent>& doc);

    // The limit of a call that handles that many cells.
    std::chrono::milliseconds limitFor(std::size_t cells) const {
        return options.callTimeout + options.timePerThousandCells * static_cast<std::int64_t>(cells / 1000);
    }

    // Runs a piece of UNO work and turns every engine failure into a message.
    template <class F>
    auto guard(F&& work, const std::string& what, std::size_t cells = 0) -> decltype(work()) {
        if (hung) throw SpreadsheetError(office::kEngineHung);
        // Only the outermost piece of work is timed.
        struct Depth {
            Impl& impl;
            Depth(Impl& i, std::chrono::milliseconds limit) : impl(i) {
                if (impl.depth++ == 0) impl.arm(limit);
            }
            ~Depth() {
                if (--impl.depth == 0) impl.deadline = 0;
            }
        } depthGuard(*this, limitFor(cells));
        try {
            return work();
        } catch (const SpreadsheetError&) {
            throw;
        } catch (const css::lang::DisposedException&) {
            lost = true;
            throw SpreadsheetError(hung ? office::kEngineHung : office::kEngineLost);
        } catch (const css::uno::Exception&) {
            if (hung) throw SpreadsheetError(office::kEngineHung);
            // A killed engine may still be ending when its connection breaks.
            for (int i = 0; i < 30 && childRunning(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (!childRunning()) {
                lost = true;
                throw SpreadsheetError(office::kEngineLost);
            }
            throw SpreadsheetError(what.empty() ? "表計算エンジンでエラーが起きました。" : what);
        }
    }
};

}  // namespace morivane
