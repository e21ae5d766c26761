// Turns the user manual, README.md, into the HTML page that the
// "Benutzerhandbuch" link and the about box's Help button open in the
// desktop's browser (a browser shows a Markdown file as plain text):
//   lumora_manual README.md manual.html
// Qt's own Markdown reader does the work. The contents' links point at the
// headings the way the repository's web view names them ("#first-start"),
// so every heading gets that name as its anchor; pictures keep their
// relative paths (docs/...), so the page wants them beside it.

#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <cstdio>

namespace {

// The anchor name of a heading: lower case, blanks as "-", only letters,
// digits, "-" and "_" kept; a name taken already gets "-1", "-2" ...
QString anchorName(const QString &heading, QSet<QString> &taken)
{
    QString name = heading.trimmed().toLower();
    name.remove(QRegularExpression(QStringLiteral("[^\\w\\- ]"), QRegularExpression::UseUnicodePropertiesOption));
    name.replace(u' ', u'-');
    const QString base = name;
    for (int n = 1; taken.contains(name); ++n)
        name = base + u'-' + QString::number(n);
    taken.insert(name);
    return name;
}

// Plain rules for a browser: a readable column, room above the headings
// (the page's own rules give every block a margin of its own), pictures no
// wider than the window, tables with lines, code set off.
const char *const kStyle = "body { max-width: 62em; margin: 1em auto; padding: 0 1em; line-height: 1.4; }\n"
                           "h1, h2, h3 { margin-top: 1.2em !important; margin-bottom: 0.5em !important; }\n"
                           "img { max-width: 100%; border: 1px solid #ccc; }\n"
                           "table { border-collapse: collapse; margin: 0.5em 0; }\n"
                           "td, th { border: 1px solid #bbb; padding: 0.25em 0.5em; vertical-align: top; }\n"
                           "pre { background: #f4f4f4; padding: 0 0.5em; }\n";

bool fail(const QString &message)
{
    std::fprintf(stderr, "lumora_manual: %s\n", qPrintable(message));
    return false;
}

bool convert(const QString &from, const QString &to)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read %1: %2").arg(from, in.errorString()));
    QTextDocument doc;
    QFont font;
    font.setFamilies({QStringLiteral("sans-serif")});
    font.setPointSize(11);
    doc.setDefaultFont(font);
    doc.setMarkdown(QString::fromUtf8(in.readAll()), QTextDocument::MarkdownDialectGitHub);

    QSet<QString> taken;
    QString title;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().headingLevel() == 0)
            continue;
        if (title.isEmpty())
            title = block.text();
        QTextCursor cursor(block);
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        QTextCharFormat anchor;
        anchor.setAnchor(true);
        anchor.setAnchorNames({anchorName(block.text(), taken)});
        cursor.mergeCharFormat(anchor);
    }
    doc.setMetaInformation(QTextDocument::DocumentTitle, title);

    QString html = doc.toHtml();
    html.replace(QStringLiteral("</style>"), QString::fromLatin1(kStyle) + QStringLiteral("</style>"));
    QFile out(to);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(html.toUtf8()) < 0 || !out.flush())
        return fail(QStringLiteral("cannot write %1: %2").arg(to, out.errorString()));
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    // Fonts need a GUI application; the build has no display, and often no
    // session (whose runtime folder Qt would otherwise warn about in the
    // middle of the build's count).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QTemporaryDir runtime;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && runtime.isValid())
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: lumora_manual README.md manual.html\n");
        return 2;
    }
    return convert(args[1], args[2]) ? 0 : 1;
}
