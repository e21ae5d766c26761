/*
 * Keeps two things apart: the tab that pcMain shows, and m_lastMainPage, the page to come back to.
 * A switch through showPage moves only the first. openPage and a tab click set the second as well,
 * and only the click also writes it to the store, where the next start finds it. The hint is
 * worked out from the tab indexes at the time of the call.
 */
#include "pagenavigator.h"

#include "errorreport.h"
#include "settingskeys.h"
#include "settingsstore.h"
#include "texts.h"
#include "windowservices.h"

#include <QTabWidget>

PageNavigator::PageNavigator(WindowServices &window, suite::SettingsStore &store, const Controls &controls)
    : m_window(window), m_store(store), m_c(controls)
{
}

int PageNavigator::currentPage() const
{
    return m_c.pcMain->currentIndex();
}

void PageNavigator::showPage(int page)
{
    m_c.pcMain->setCurrentIndex(page);
}

void PageNavigator::openPage(int page)
{
    showPage(page);
    m_lastMainPage = page;
}

void PageNavigator::ShowPageHint()
{
    namespace res = lumora::res;
    // Indexed by the Page values, so the order must follow the enum: StatisticsPage = 3 picks the
    // fourth text. A page inserted before it needs its own entry here.
    static const QString mainHints[] = {res::rstagesaw, res::rsmonatsaw, res::rsjahresaw,
                                        res::rsstatistikerz + QStringLiteral("..")};
    static const QString settingsHints[] = {res::rsumgvar, res::rseinst + QStringLiteral(" / ") + res::rstools,
                                            res::rsftpzugein};
    const int page = m_c.pcMain->currentIndex();
    const int sheet = m_c.pcSettings->currentIndex();
    // 1. The comparison and the string plan keep the previous text.
    if (page >= DayPage && page <= StatisticsPage)
        m_window.setStatusText(2, mainHints[page]);
    else if (page == SettingsPage && sheet >= 0 && sheet < 3)
        m_window.setStatusText(2, settingsHints[sheet]);
    // 2. A month comparison drawn before the month view last drew follows
    // the month chosen there.
    if (page == StatisticsPage && m_c.statisticsShown)
        runGuarded(m_window, m_c.statisticsShown);
    m_window.setStatusText(0, m_store.value(lumora::key::InverterName));
    m_window.setStatusText(1, m_store.value(lumora::key::InverterID));
}

void PageNavigator::pcMainMouseUp()
{
    const int index = m_c.pcMain->currentIndex();
    m_store.setValue(lumora::key::LastTabSheet, QString::number(index));
    m_lastMainPage = index;
}

void PageNavigator::pcSettingsChange(int index)
{
    m_store.setValue(lumora::key::LastOptSheet, QString::number(index));
}
