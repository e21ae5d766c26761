#pragma once

#include "filedrop.h"

#include <QObject>
#include <QPoint>
#include <QStringList>
#include <QUrl>

#include <functional>

class QLabel;
class QWidget;
class TForm1;

// The window's small commands: files dropped onto the window, the about box
// and the three link labels (manual, homepage, update download); and the
// pictures of the buttons and the string plan.
class SmallCommands : public QObject {
    Q_OBJECT
public:
    explicit SmallCommands(TForm1 &form);

    // Only the first name counts; the innermost control under the drop point
    // (form coordinates) decides what it sets.
    void FormDropFiles(const QStringList &fileNames, const QPoint &position);
    lumora::DropTarget dropTargetAt(const QPoint &position) const;

    // Refreshes two enable states and shows the about box.
    void GroupBox1Click();

    // Opens the label's address; a label whose address opened turns purple.
    void LinkLabelClick(QLabel *label);
    QUrl linkAddress(const QLabel *label) const;
    // The manual: the configured address, or the HTML manual beside the program.
    static QUrl manualUrl();

    // The desktop's browser and the about box, replaceable for tests.
    std::function<bool(const QUrl &url)> openUrl;
    // Shows the about text; true when the person asked for help.
    std::function<bool(const QString &text)> showAbout;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setUpLinkLabel(QLabel *label);
    void setUpDrops();
    void applyImages();
    bool isLinkLabel(QObject *object) const;

    TForm1 &m_form;
    // Kept apart from the form description, which the window frees before
    // its controls.
    QLabel *m_links[3];
    QWidget *m_topBox;
};
