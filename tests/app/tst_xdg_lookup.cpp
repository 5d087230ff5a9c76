// The desktop's default application for a file type, and the command line that a
// desktop entry makes for a document.
#include "app/desktop_entry.h"
#include "app/xdg_default_application.h"

#include "test_folders.h"

#include <QDir>
#include <QMimeDatabase>
#include <QTest>

using namespace Qt::StringLiterals;
using stitkar2::defaultApplicationFor;
using stitkar2::launchCommand;
using stitkar2::loadDesktopEntry;

using Files = QMap<QString, QByteArray>;

namespace {

// /bin/true stands in for a real program, and the tests recognise the chosen entry by its Name. No
// MimeType key is written, so an entry made here is tied to no type until a list names it.
QByteArray application(const QByteArray &name)
{
    return "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=/bin/true %f\n";
}

// ids may hold several entries separated by semicolons, in order of preference.
QByteArray defaults(const QByteArray &type, const QByteArray &ids)
{
    return "[Default Applications]\n" + type + "=" + ids + "\n";
}

} // namespace

// Each test has a _data function whose rows become files in a fresh XdgDesktop, so no row sees the
// files of another.
class TestXdgLookup : public QObject
{
    Q_OBJECT

private slots:
    void defaultApplication_data();
    void defaultApplication();
    void launchCommandForDocument_data();
    void launchCommandForDocument();
    void entryThatCannotStart_data();
    void entryThatCannotStart();
};

void TestXdgLookup::defaultApplication_data()
{
    // Keys are paths below the root of the test desktop, values are the contents to write.
    QTest::addColumn<Files>("files");
    // Names of the running desktop, separated by colons; empty in the rows that do not depend on
    // one.
    QTest::addColumn<QByteArray>("desktop");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("expected"); // the Name of the chosen entry, empty for none

    // Both applications are installed but assigned to nothing. Each row that starts from this copy
    // adds its own lists, and the two names tell which list won.
    const Files installed{{u"data/applications/domaci.desktop"_s, application("domaci")},
                          {u"share/applications/systemovy.desktop"_s, application("systemovy")}};

    // Both lists give a default for the same type and disagree, so the result shows which folder
    // is asked first.
    Files files = installed;
    files[u"config/mimeapps.list"_s] = defaults("text/plain", "domaci.desktop");
    files[u"share/applications/mimeapps.list"_s] = defaults("text/plain", "systemovy.desktop");
    QTest::newRow("XDG_CONFIG_HOME má přednost") << files << QByteArray() << u"text/plain"_s << u"domaci"_s;

    // The lower-case form of XFCE, the second name in "X-Test:XFCE", selects xfce-mimeapps.list.
    // X-Test has no list of its own, so the search must go on to the next name, and the desktop's
    // list must beat the plain one in the same folder.
    files = installed;
    files[u"config/mimeapps.list"_s] = defaults("text/plain", "domaci.desktop");
    files[u"config/xfce-mimeapps.list"_s] = defaults("text/plain", "systemovy.desktop");
    QTest::newRow("seznam pracovního prostředí") << files << QByteArray("X-Test:XFCE") << u"text/plain"_s
                                                 << u"systemovy"_s;

    // chybi.desktop has no file in any folder, so the lookup has to pass over it and take the next
    // id instead of giving up.
    files = installed;
    files[u"etc/mimeapps.list"_s] = defaults("text/plain", "chybi.desktop;systemovy.desktop");
    QTest::newRow("neinstalovaná výchozí, pak další") << files << QByteArray() << u"text/plain"_s
                                                      << u"systemovy"_s;

    files = installed;
    files[u"share/applications/mimeinfo.cache"_s] = "[MIME Cache]\ntext/plain=systemovy.desktop;\n";
    files[u"config/mimeapps.list"_s] = defaults("text/plain", "domaci.desktop");
    QTest::newRow("výchozí před cache") << files << QByteArray() << u"text/plain"_s << u"domaci"_s;

    // No default is set anywhere, so an added association alone must be enough to choose the
    // application.
    files = installed;
    files[u"config/mimeapps.list"_s] = "[Added Associations]\ntext/plain=domaci.desktop;\n";
    QTest::newRow("přidané přiřazení") << files << QByteArray() << u"text/plain"_s << u"domaci"_s;

    // The cache offers domaci first and systemovy second. Removing domaci in the user's list must
    // hide just that one, which leaves systemovy.
    files = installed;
    files[u"share/applications/mimeinfo.cache"_s] = "[MIME Cache]\ntext/plain=domaci.desktop;systemovy.desktop;\n";
    files[u"config/mimeapps.list"_s] = "[Removed Associations]\ntext/plain=domaci.desktop;\n";
    QTest::newRow("odebrané přiřazení skryje cache") << files << QByteArray() << u"text/plain"_s
                                                     << u"systemovy"_s;

    // No list mentions text/x-csrc. In the MIME database it is a kind of text/plain, so the
    // default of the parent type applies.
    files = installed;
    files[u"config/mimeapps.list"_s] = defaults("text/plain", "domaci.desktop");
    QTest::newRow("rodičovský typ") << files << QByteArray() << u"text/x-csrc"_s << u"domaci"_s;

    // The id of an entry in a subfolder joins the path with dashes: kde/editor.desktop becomes
    // kde-editor.desktop. The map is replaced here, so this is the one application installed.
    files = {{u"share/applications/kde/editor.desktop"_s, application("kde editor")},
             {u"config/mimeapps.list"_s, defaults("text/plain", "kde-editor.desktop")}};
    QTest::newRow("id z podsložky") << files << QByteArray() << u"text/plain"_s << u"kde editor"_s;

    QTest::newRow("nic přiřazeno") << installed << QByteArray() << u"text/plain"_s << QString();
}

void TestXdgLookup::defaultApplication()
{
    QFETCH(Files, files);
    QFETCH(QByteArray, desktop);
    QFETCH(QString, type);
    QFETCH(QString, expected);
    // The desktop must be set up before the files are written and must stay alive until the lookup
    // is done.
    const XdgDesktop xdg(desktop);
    for (auto file = files.cbegin(); file != files.cend(); ++file)
        xdg.write(file.key(), file.value());

    const QMimeType mimeType = QMimeDatabase().mimeTypeForName(type);
    QVERIFY(mimeType.isValid());
    const std::optional<stitkar2::DesktopEntry> entry = defaultApplicationFor(mimeType);
    // No entry at all compares as an empty name, which is how a row says that nothing should be
    // found.
    QCOMPARE(entry ? entry->name : QString(), expected);
}

void TestXdgLookup::launchCommandForDocument_data()
{
    // Lines added below the fixed header of the entry; a row may give several, separated by
    // newlines.
    QTest::addColumn<QByteArray>("keys");
    QTest::addColumn<QString>("document");
    // Passed to launchCommand as further arguments, which end up behind the document.
    QTest::addColumn<QStringList>("extra");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments"); // "{k}" stands for the desktop file

    // The space and the letter ů show both URL encoding and whether the path stays in one piece.
    const QString catalogue = u"/tmp/můj katalog.txt"_s;
    // In the URL ů becomes its UTF-8 bytes %C5%AF and the space becomes %20.
    QTest::newRow("%U dostane URL") << QByteArray("Exec=gedit %U") << catalogue << QStringList{} << u"gedit"_s
                                    << QStringList{u"file:///tmp/m%C5%AFj%20katalog.txt"_s};
    QTest::newRow("program v uvozovkách a %f") << QByteArray("Exec=\"/opt/můj editor/ed\" --new-window %f")
                                               << catalogue << QStringList{} << u"/opt/můj editor/ed"_s
                                               << QStringList{u"--new-window"_s, catalogue};
    // With no file code in Exec the order is fixed: the entry's own arguments, then the document,
    // then the extra ones.
    QTest::newRow("bez kódu souboru jde dokument na konec") << QByteArray("Exec=kate -n") << catalogue
                                                            << QStringList{u"--extra"_s} << u"kate"_s
                                                            << QStringList{u"-n"_s, catalogue, u"--extra"_s};
    // %i turns into two arguments, --icon and the icon name. %c is replaced inside its word by the
    // Name from the header, "Editor", and %% leaves a single percent sign.
    QTest::newRow("%i %c %k %%") << QByteArray("Icon=ikona\nExec=ed %i --name=%c --desktop %k 100%% %F")
                                 << catalogue << QStringList{} << u"ed"_s
                                 << QStringList{u"--icon"_s, u"ikona"_s, u"--name=Editor"_s, u"--desktop"_s,
                                                u"{k}"_s, u"100%"_s, catalogue};
    // Without an Icon key %i must leave nothing behind, not even an empty argument.
    QTest::newRow("%i bez ikony zmizí") << QByteArray("Exec=ed %i %f") << catalogue << QStringList{} << u"ed"_s
                                        << QStringList{catalogue};
    QTest::newRow("zastaralé kódy zmizí") << QByteArray("Exec=ed %d %D %n %N %v %m %f") << catalogue
                                          << QStringList{} << u"ed"_s << QStringList{catalogue};
    QTest::newRow("escapy v uvozovkách") << QByteArray(R"(Exec=ed "a \\"b\\" \\$HOME" %f)") << catalogue
                                         << QStringList{} << u"ed"_s
                                         << QStringList{uR"(a "b" $HOME)"_s, catalogue};
    // The terminal becomes the program, and the command from Exec moves behind -e as arguments.
    QTest::newRow("terminálová aplikace") << QByteArray("Terminal=true\nExec=vim %f") << catalogue
                                          << QStringList{} << u"x-terminal-emulator"_s
                                          << QStringList{u"-e"_s, u"vim"_s, catalogue};
    const QString awkward = u"/tmp/a b; $(touch x) `id`.txt"_s;
    QTest::newRow("dokument je vždy jeden argument") << QByteArray("Exec=ed %f") << awkward << QStringList{}
                                                     << u"ed"_s << QStringList{awkward};
    // A name starting with a dash would look like an option to the editor; the full path in front
    // of it prevents that. The expected path is built from the current folder, which must stay the
    // same until the row runs.
    QTest::newRow("relativní jméno nepřejde ve volbu") << QByteArray("Exec=ed %f") << u"-rf.txt"_s << QStringList{}
                                                       << u"ed"_s << QStringList{QDir::currentPath() + u"/-rf.txt"_s};
}

void TestXdgLookup::launchCommandForDocument()
{
    QFETCH(QByteArray, keys);
    QFETCH(QString, document);
    QFETCH(QStringList, extra);
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    const XdgDesktop xdg;
    const QString file = xdg.write(u"editor.desktop"_s, "[Desktop Entry]\nType=Application\nName=Editor\n" + keys + "\n");
    // The path of the desktop file is known only after it has been written, so rows hold a
    // placeholder that is filled in here.
    arguments.replaceInStrings(u"{k}"_s, file);

    const std::optional<stitkar2::DesktopEntry> entry = loadDesktopEntry(file);
    // Must stay before the dereference of entry below.
    QVERIFY(entry);
    const stitkar2::LaunchCommand command = launchCommand(*entry, document, extra);
    QCOMPARE(command.program, program);
    QCOMPARE(command.arguments, arguments);
}

void TestXdgLookup::entryThatCannotStart_data()
{
    // Each row holds one reason to refuse an entry, and loadDesktopEntry has to answer each of
    // them with no entry.
    QTest::addColumn<QByteArray>("contents");
    QTest::newRow("skrytá") << QByteArray("[Desktop Entry]\nType=Application\nHidden=true\nExec=ed %f\n");
    QTest::newRow("odkaz, ne aplikace") << QByteArray("[Desktop Entry]\nType=Link\nURL=file:///tmp\n");
    QTest::newRow("bez Exec") << QByteArray("[Desktop Entry]\nType=Application\nName=Nic\n");
    QTest::newRow("neuzavřené uvozovky") << QByteArray("[Desktop Entry]\nType=Application\nExec=\"ed %f\n");
    // Exec alone would do here; the missing TryExec program is what rules the entry out.
    QTest::newRow("TryExec chybí") << QByteArray("[Desktop Entry]\nType=Application\nTryExec=/nikde/ed\nExec=ed\n");
    QTest::newRow("program je kód pole") << QByteArray("[Desktop Entry]\nType=Application\nExec=%f\n");
    // Keys count only inside the [Desktop Entry] group, so the same lines under another heading
    // make no application.
    QTest::newRow("jiná skupina") << QByteArray("[Jiná]\nType=Application\nExec=ed %f\n");
}

void TestXdgLookup::entryThatCannotStart()
{
    QFETCH(QByteArray, contents);
    const XdgDesktop xdg;
    QVERIFY(!loadDesktopEntry(xdg.write(u"editor.desktop"_s, contents)));
}

QTEST_GUILESS_MAIN(TestXdgLookup)
#include "tst_xdg_lookup.moc"
