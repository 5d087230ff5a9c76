// The report script: handlers called by name with their sender, errors that
// name the handler and the script line, runaway loops interrupted, and a
// sandbox with nothing but the report's own objects.

#include "script_fixture.h"

#include "script/script_engine.h"

#include <QElapsedTimer>
#include <QTest>

#include <atomic>
#include <chrono>
#include <thread>

using namespace sestava;
using namespace sestava::script;

// A template object as scripts see it: properties only.
class FakeBand : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool visible MEMBER visible)
    Q_PROPERTY(double height MEMBER height)
public:
    bool visible = true;
    double height = 5.0;
};

// The tests load a script, then call its functions by name or through expressions, and check the
// returned bool or value together with the diagnostics. A failed call returns false and a failed
// expression gives an invalid QVariant; the reason is in the diagnostics, except after a cancel,
// which reports nothing. Each test has its own engine, so a timeout, a cancel flag or a script's
// changes to the globals can't disturb another test.
class TestScriptHandlers : public QObject {
    Q_OBJECT

private:
    // The engine is given a pointer to band, so band has to live as long as scripts may use it;
    // both are parts of the same fixture. Pocet starts at 0 so that handler calls can be counted.
    struct Fixture : ScriptFixture {
        FakeBand band;
        int amount = fields.add(QStringLiteral("Faktury"), QStringLiteral("Castka"), 100);

        Fixture()
        {
            band.setObjectName(QStringLiteral("Detail1"));
            engine.exposeObject(QStringLiteral("Detail1"), &band);
            engine.setVariable(QStringLiteral("Pocet"), 0);
        }
        // The source literals are UTF-8, and fromUtf8 keeps Czech texts in a script intact. The
        // result is false when the script has a syntax error or is interrupted while loading; the
        // reason goes to diagnostics.
        bool load(const char* script) { return engine.loadScript(QString::fromUtf8(script), diagnostics); }
    };

private slots:
    void handlersRunWithTheirSender()
    {
        Fixture f;
        // The handler notes this.height before it sets 12.5, so the first call records the start
        // height of 5. It counts its calls in Pocet and hides the band only from page 2 on.
        QVERIFY(f.load("var odesilatele = [];\n"
                       "function PredTiskem(jmeno) {\n"
                       "  odesilatele.push(jmeno + ':' + this.height);\n"
                       "  Pocet = Pocet + 1;\n"
                       "  if (Page > 1) Detail1.visible = false;\n"
                       "  Detail1.height = 12.5;\n"
                       "}\n"));
        QVERIFY(f.engine.callHandler(QStringLiteral("PredTiskem"), QStringLiteral("Detail1")));
        QCOMPARE(f.band.height, 12.5);
        QVERIFY(f.band.visible);
        f.engine.state().page = 2;
        // Nadpis names no exposed object, yet the call succeeds. Page is now 2, so the handler
        // hides Detail1, which it reaches by its global name.
        QVERIFY(f.engine.callHandler(QStringLiteral("PredTiskem"), QStringLiteral("Nadpis")));
        QVERIFY(!f.band.visible);
        // Only exposed senders are `this`; for others it is the global object.
        // Variables changed by the script reach expressions, plain and computed.
        QCOMPARE(f.engine.variable(QStringLiteral("Pocet")), QVariant(2));
        QCOMPARE(f.run(QStringLiteral("Pocet")), QVariant(2));
        QCOMPARE(f.run(QStringLiteral("odesilatele.join(',')")), QVariant(QStringLiteral("Detail1:5,Nadpis:undefined")));
        QVERIFY2(f.diagnostics.isEmpty(), qPrintable(f.diagnostics.toString()));
    }

    void scriptFunctionsInExpressions()
    {
        Fixture f;
        QVERIFY(f.load("function sDph(castka) { return castka * 1.21; }"));
        QCOMPARE(f.run(QStringLiteral("sDph(Faktury.Castka)")), QVariant(121));
    }

    void errorsNameHandlerAndLine_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("says");
        QTest::newRow("exception") << "var a = 1;\nfunction PoTisku() {\n  throw new Error('došel papír');\n}\n" << 3 << "došel papír";
        QTest::newRow("type error") << "function PoTisku() {\n  var x = null;\n\n  return x.delka;\n}\n" << 4 << "TypeError";
        QTest::newRow("unknown name") << "\nfunction PoTisku() { return Neexistuje + 1; }\n" << 2 << "Neexistuje";
    }

    void errorsNameHandlerAndLine()
    {
        QFETCH(QString, script);
        QFETCH(int, line);
        QFETCH(QString, says);
        Fixture f;
        QVERIFY(f.engine.loadScript(script, f.diagnostics));
        QVERIFY(!f.engine.callHandler(QStringLiteral("PoTisku"), QStringLiteral("Detail1")));
        QCOMPARE(f.diagnostics.items().size(), size_t(1));
        const Diagnostic& d = f.diagnostics.items().front();
        // The diagnostic is filed under the sender, while the handler's name and the line are in
        // the message.
        QCOMPARE(d.object, QStringLiteral("Detail1"));
        QCOMPARE(d.line, line);
        QVERIFY2(d.message.contains(QStringLiteral("PoTisku")), qPrintable(d.message));
        QVERIFY2(d.message.contains(QStringLiteral("řádku %1").arg(line)), qPrintable(d.message));
        QVERIFY2(d.message.contains(says), qPrintable(d.message));
        // The same fault on the next band is not reported again.
        QVERIFY(!f.engine.callHandler(QStringLiteral("PoTisku"), QStringLiteral("Detail1")));
        QCOMPARE(f.diagnostics.items().size(), size_t(1));
    }

    // Whatever a script throws is a failure, not only Error objects.
    void anyThrownValueFails_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<bool>("atLoad");
        QTest::addColumn<QString>("says");
        QTest::newRow("text from a handler") << QStringLiteral("function PoTisku() { throw 'došel papír'; }") << false
                                             << QStringLiteral("došel papír");
        QTest::newRow("number from a handler") << QStringLiteral("function PoTisku() { throw 42; }") << false
                                               << QStringLiteral("42");
        QTest::newRow("text while loading") << QStringLiteral("var a = 1;\nthrow 'chybí tiskárna';") << true
                                            << QStringLiteral("chybí tiskárna");
        QTest::newRow("text from an expression") << QStringLiteral("function cena() { throw 'bez ceny'; }") << false
                                                 << QStringLiteral("bez ceny");
    }

    void anyThrownValueFails()
    {
        QFETCH(QString, script);
        QFETCH(bool, atLoad);
        QFETCH(QString, says);
        Fixture f;
        QCOMPARE(f.engine.loadScript(script, f.diagnostics), !atLoad);
        // The script text picks the path: one with cena is tried through an expression, the others
        // through the handler, and a script that failed to load goes no further. Each path ends in
        // exactly one diagnostic.
        if (script.contains(QStringLiteral("cena")))
            QVERIFY(!f.run(QStringLiteral("cena() + 1")).isValid());
        else if (!atLoad)
            QVERIFY(!f.engine.callHandler(QStringLiteral("PoTisku"), QStringLiteral("Detail1")));
        QCOMPARE(f.diagnostics.items().size(), size_t(1));
        QVERIFY2(f.diagnostics.items().front().message.contains(says), qPrintable(f.diagnostics.toString()));
    }

    void missingHandler()
    {
        Fixture f;
        QVERIFY(f.load("function Jiny() {}"));
        // The script loads but lacks this function. The call must return false and name it in one
        // diagnostic, not pass silently as a handler with nothing to do.
        QVERIFY(!f.engine.callHandler(QStringLiteral("PredTiskem"), QStringLiteral("Detail1")));
        QCOMPARE(f.diagnostics.items().size(), size_t(1));
        QVERIFY(f.diagnostics.items().front().message.contains(QStringLiteral("PredTiskem")));
    }

    void scriptSyntaxErrorNamesLine()
    {
        Fixture f;
        QVERIFY(!f.load("function a() {\n  return 1;\n}\nvar b = ;\n"));
        QCOMPARE(f.diagnostics.items().size(), size_t(1));
        const Diagnostic& d = f.diagnostics.items().front();
        QCOMPARE(d.object, QStringLiteral("skript"));
        QCOMPARE(d.line, 4);
        QVERIFY2(d.message.contains(QStringLiteral("řádku 4")), qPrintable(d.message));
    }

    void runawayHandlerIsInterrupted()
    {
        Fixture f;
        f.engine.setTimeoutMs(150);
        QVERIFY(f.load("function Smycka() { while (true) {} }\nfunction Rychla() { return 1; }"));
        QElapsedTimer timer;
        timer.start();
        QVERIFY(!f.engine.callHandler(QStringLiteral("Smycka"), QStringLiteral("Detail1")));
        // The limit is 150 ms, and the bound of 5 s leaves room for a slow machine while still
        // catching a loop that isn't stopped soon.
        QVERIFY(timer.elapsed() < 5000);
        QCOMPARE(f.diagnostics.items().size(), size_t(1));
        const QString message = f.diagnostics.items().front().message;
        QVERIFY2(message.contains(QStringLiteral("přerušena")) && message.contains(QStringLiteral("150 ms")), qPrintable(message));
        // The engine runs again afterwards.
        QVERIFY(f.engine.callHandler(QStringLiteral("Rychla"), QStringLiteral("Detail1")));
        // The interruption must be cleared after the failed call; otherwise the handler before
        // this and this expression, 100 + 1, would be stopped as well.
        QCOMPARE(f.run(QStringLiteral("Faktury.Castka + 1")), QVariant(101));
    }

    void runawayExpressionAndScriptAreInterrupted()
    {
        Fixture f;
        f.engine.setTimeoutMs(100);
        // Compiling doesn't run the function, so an endless loop still gets a valid id. The
        // timeout applies when it is evaluated.
        const ExprId loop = f.engine.compile(QStringLiteral("(function () { for (;;) {} })()"), QStringLiteral("Text5.text"),
                                             f.diagnostics);
        QVERIFY(loop >= 0);
        QVERIFY(!f.engine.evaluate(loop).isValid());
        QCOMPARE(f.diagnostics.items().size(), size_t(1));
        QCOMPARE(f.diagnostics.items().front().object, QStringLiteral("Text5.text"));
        QVERIFY(f.diagnostics.items().front().message.contains(QStringLiteral("přerušen")));

        // The loop is in top-level code, so this time loading is what gets interrupted. Its
        // diagnostic is the second, read with back().
        QVERIFY(!f.load("while (1) {}"));
        QCOMPARE(f.diagnostics.items().size(), size_t(2));
        QVERIFY(f.diagnostics.items().back().message.contains(QStringLiteral("přerušen")));
    }

    // Script code also runs outside the call itself: in a getter of the
    // value it returns or throws, in an overridden toString of its error,
    // in accessors on the globals read back or set. The watchdog covers
    // every one (the test's time bound catches a hang).
    void scriptOutsideTheCallIsInterrupted_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("expression"); // empty: call the handler Obsluha
        // Rows with %1 put this endless function at a spot that the engine itself touches, outside
        // the normal run of the handler or expression.
        const QString loop = QStringLiteral("function () { for (;;) {} }");
        QTest::newRow("error's toString") << QStringLiteral("Error.prototype.toString = %1;\n"
                                                            "function Obsluha() { throw new Error('x'); }").arg(loop)
                                          << QString();
        QTest::newRow("thrown error's file") << QStringLiteral("function Obsluha() {\n"
                                                               "  var e = new Error('x');\n"
                                                               "  Object.defineProperty(e, 'fileName', { get: %1 });\n"
                                                               "  throw e;\n}").arg(loop)
                                             << QString();
        // The script saves the global object at load time, because inside the handler this is
        // Detail1. The getter is set only when the handler runs, so the call must fail although
        // the handler's own code finishes normally.
        QTest::newRow("global read back") << QStringLiteral("var globalni = this;\nfunction Obsluha() {\n"
                                                            "  Object.defineProperty(globalni, 'Pocet', { get: %1 });\n}").arg(loop)
                                          << QString();
        // Looking up the handler by name already runs the getter, before there is a function to
        // call.
        QTest::newRow("handler looked up") << QStringLiteral("Object.defineProperty(this, 'Obsluha', { get: %1 });").arg(loop)
                                           << QString();
        // Obsluha is empty, so the loop can only come from the engine storing the page number in
        // the global.
        QTest::newRow("page set") << QStringLiteral("function Obsluha() {}\n"
                                                    "Object.defineProperty(this, 'Page', { set: %1 });").arg(loop)
                                  << QString();
        // The expression itself succeeds and returns an object. The loop starts when that object
        // is turned into a result value and its property a is read.
        QTest::newRow("returned object's getter") << QString() << QStringLiteral("({ get a() { for (;;) {} } })");
        QTest::newRow("expression error's toString") << QStringLiteral("TypeError.prototype.toString = %1;").arg(loop)
                                                     << QStringLiteral("null.delka");
        QTest::newRow("compile error's toString") << QStringLiteral("SyntaxError.prototype.toString = %1;").arg(loop)
                                                  << QStringLiteral("1 +* 2");
    }

    void scriptOutsideTheCallIsInterrupted()
    {
        QFETCH(QString, script);
        QFETCH(QString, expression);
        Fixture f;
        f.engine.setTimeoutMs(100);
        QVERIFY(f.engine.loadScript(script, f.diagnostics));
        if (expression.isEmpty())
            QVERIFY(!f.engine.callHandler(QStringLiteral("Obsluha"), QStringLiteral("Detail1")));
        else
            QVERIFY(!f.run(expression).isValid());
        QCOMPARE(f.diagnostics.items().size(), size_t(1));
        const QString message = f.diagnostics.items().front().message;
        QVERIFY2(message.contains(QStringLiteral("přeruš")) || message.contains(QStringLiteral("příliš dlouho")),
                 qPrintable(message));
    }

    // A setter on a variable's global runs when the fill sets the variable.
    void variableSetterIsInterrupted()
    {
        Fixture f;
        f.engine.setTimeoutMs(100);
        QVERIFY(f.load("Object.defineProperty(this, 'Pocet', { set: function () { for (;;) {} } });"));
        f.engine.setVariable(QStringLiteral("Pocet"), 3);
        // The setter stores nothing, so the 3 must come from the engine's own copy of the
        // variable. Getting here at all shows that setVariable returned although the setter loops.
        QCOMPARE(f.engine.variable(QStringLiteral("Pocet")), QVariant(3));
    }

    // The cancel flag interrupts a running script at once, whatever its
    // timeout, and reports nothing: the caller knows it cancelled.
    void cancelInterruptsTheEngine()
    {
        Fixture f;
        // Ten minutes is far longer than this test should take, so only the cancel flag can end
        // the loop in time.
        f.engine.setTimeoutMs(600'000);
        std::atomic<bool> cancel{false};
        f.engine.setCancelFlag(&cancel);
        QVERIFY(f.load("function Smycka() { while (true) {} }"));
        std::thread canceller([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            cancel = true;
        });
        QVERIFY(!f.engine.callHandler(QStringLiteral("Smycka"), QStringLiteral("Detail1")));
        canceller.join();
        QVERIFY2(f.diagnostics.isEmpty(), qPrintable(f.diagnostics.toString()));
        // While the flag stays set no script starts.
        QVERIFY(!f.run(QStringLiteral("(function () { for (;;) {} })()")).isValid());
        QVERIFY2(f.diagnostics.isEmpty(), qPrintable(f.diagnostics.toString()));
    }

    void sandbox_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QVariant>("expected");
        // typeof on a name that doesn't exist gives "undefined" without throwing, so these rows
        // can also require empty diagnostics.
        QTest::newRow("no XMLHttpRequest") << "typeof XMLHttpRequest" << QVariant(QStringLiteral("undefined"));
        QTest::newRow("no require") << "typeof require" << QVariant(QStringLiteral("undefined"));
        QTest::newRow("no Qt") << "typeof Qt" << QVariant(QStringLiteral("undefined"));
        QTest::newRow("no process") << "typeof process" << QVariant(QStringLiteral("undefined"));
        QTest::newRow("no fetch") << "typeof fetch" << QVariant(QStringLiteral("undefined"));
        QTest::newRow("no importScripts") << "typeof importScripts" << QVariant(QStringLiteral("undefined"));
        // deleteLater is a slot of QObject that a plain QJSEngine wrapper would offer, which would
        // let a script delete the band.
        QTest::newRow("no slots on objects") << "typeof Detail1.deleteLater" << QVariant(QStringLiteral("undefined"));
        QTest::newRow("no parent") << "typeof Detail1.parent" << QVariant(QStringLiteral("undefined"));
        QTest::newRow("properties readable") << "Detail1.height" << QVariant(5);
        // The exact list also fixes the order: objectName comes from QObject, then the two
        // properties in the order FakeBand declares them.
        QTest::newRow("properties listed") << "Object.keys(Detail1).join(',')" << QVariant(QStringLiteral("objectName,visible,height"));
    }

    void sandbox()
    {
        QFETCH(QString, expression);
        QFETCH(QVariant, expected);
        Fixture f;
        QCOMPARE(f.run(expression), expected);
        QVERIFY2(f.diagnostics.isEmpty(), qPrintable(f.diagnostics.toString()));
    }

    void sandboxRejectsModulesAndUnknownProperties()
    {
        Fixture f;
        QVERIFY(!f.load("import('/etc/passwd');"));
        // The assignment is inside a function, so loading passes and only the call fails. On a
        // plain JavaScript object it would quietly create a new property.
        QVERIFY(f.load("function Nastav() { Detail1.soubor = '/tmp/x'; }"));
        QVERIFY(!f.engine.callHandler(QStringLiteral("Nastav"), QStringLiteral("Detail1")));
        QCOMPARE(f.diagnostics.items().size(), size_t(2));
        QVERIFY(f.diagnostics.items().back().message.contains(QStringLiteral("soubor")));
    }
};

// The moc include below holds the meta-object code of both Q_OBJECT classes defined in this file,
// FakeBand included; without it the program wouldn't link.
QTEST_GUILESS_MAIN(TestScriptHandlers)
#include "tst_script_handlers.moc"
