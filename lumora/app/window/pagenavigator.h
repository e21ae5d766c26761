#pragma once

#include <functional>

class QTabWidget;
class WindowServices;
namespace suite {
class SettingsStore;
}

// The main pages and the settings pages: which one is shown, the page the
// user chose last (where the window comes back to after it rendered a chart
// on its page), and the hint of the shown page in the status bar.
class PageNavigator {
public:
    enum Page { DayPage = 0, MonthPage = 1, YearPage = 2, StatisticsPage = 3, ComparisonPage = 4, SettingsPage = 5 };

    struct Controls {
        QTabWidget *pcMain = nullptr;
        QTabWidget *pcSettings = nullptr;
        // The statistics page is shown: a month comparison drawn before the
        // month view last drew is drawn again (its error is shown, the hint
        // goes on).
        std::function<void()> statisticsShown;
    };

    PageNavigator(WindowServices &window, suite::SettingsStore &store, const Controls &controls);

    void setStatisticsShown(std::function<void()> shown) { m_c.statisticsShown = std::move(shown); }

    int currentPage() const;
    // Shows a main page; the page the user chose stays.
    void showPage(int page);
    // Opens a main page for the user, as a click on its tab would.
    void openPage(int page);

    // Main page chosen at start, later the page last clicked.
    int lastMainPage() const { return m_lastMainPage; }
    void setLastMainPage(int page) { m_lastMainPage = page; }

    // The hint of the shown page in status panel 2, and the inverter's name
    // and identification in panels 0 and 1.
    void ShowPageHint();
    // A click on a main page's tab: the page is stored and chosen.
    void pcMainMouseUp();
    void pcSettingsChange(int index);

private:
    WindowServices &m_window;
    suite::SettingsStore &m_store;
    Controls m_c;
    int m_lastMainPage = 0;
};
