// Expressions: fields (fast path and inside JS), variables, built-ins,
// helpers, aggregates, compile errors and [insert] texts.

#include "script_fixture.h"

#include "script/script_engine.h"

#include <QTest>

using namespace sestava;
using namespace sestava::script;

// Each test builds its own Fixture, so a changed field, variable or page number can't leak into
// the next row. A slot ending in _data fills a table, and Qt Test runs the slot of the same name
// once per row. The tests follow the engine's two steps: compile turns an expression into an id,
// or -1 on failure with the fault in diagnostics, and evaluate takes that id and can be repeated
// as the data changes.
class TestExpressions : public QObject {
    Q_OBJECT

private:
    // The ids returned by fields.add are kept so that a test can overwrite a value later with
    // fields.set. The initialisers run after the ScriptFixture base is built and before the
    // constructor body.
    struct Fixture : ScriptFixture {
        int name = fields.add(QStringLiteral("Zakaznici"), QStringLiteral("Jmeno"), QStringLiteral("Novák"));
        int city = fields.add(QStringLiteral("Zákazníci"), QStringLiteral("Město"), QStringLiteral("Brno"));
        int amount = fields.add(QStringLiteral("Faktury"), QStringLiteral("Částka"), 1234.5);
        int issued = fields.add(QStringLiteral("Faktury"), QStringLiteral("Datum vystavení"), QStringLiteral("2024-03-05"));
        // A QVariant built from a type alone is valid but null; it stands here for a text column
        // without a value.
        int note = fields.add(QStringLiteral("Faktury"), QStringLiteral("Poznamka"), QVariant(QMetaType(QMetaType::QString)));

        Fixture()
        {
            engine.setVariable(QStringLiteral("Sazba"), 21);
            // A name with a space is no JavaScript identifier, so an expression that consists of
            // it can't be handed to JavaScript as it stands.
            engine.setVariable(QStringLiteral("Název firmy"), QStringLiteral("Stavby s.r.o."));
            engine.state().page = 3;
            engine.state().totalPages = 7;
            engine.state().line = 12;
            // Date, Time and Now in the tables below are all expected to come from this one
            // moment, which keeps the results independent of the clock.
            engine.state().started = QDateTime(QDate(2024, 3, 5), QTime(14, 5, 9));
        }
    };

private slots:
    void values_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("field") << "Zakaznici.Jmeno" << QVariant(QStringLiteral("Novák"));
        QTest::newRow("czech names") << "Zákazníci.Město" << QVariant(QStringLiteral("Brno"));
        QTest::newRow("bracket field") << "Faktury[\"Datum vystavení\"]" << QVariant(QStringLiteral("2024-03-05"));
        QTest::newRow("bracket field, single quotes") << "Faktury['Datum vystavení']" << QVariant(QStringLiteral("2024-03-05"));
        // 1234.5 * 2 + 1 is 2470. The expected value is an int, and QVariant in Qt 6 compares
        // numbers across numeric types, so the result may be an int or a double.
        QTest::newRow("arithmetic") << "Faktury.Částka * 2 + 1" << QVariant(2470);
        QTest::newRow("same field twice") << "Faktury.Částka - Faktury.Částka" << QVariant(0);
        QTest::newRow("field method") << "Zakaznici.Jmeno.toUpperCase()" << QVariant(QStringLiteral("NOVÁK"));
        QTest::newRow("string looks like field") << "'Zakaznici.Jmeno'" << QVariant(QStringLiteral("Zakaznici.Jmeno"));
        // After C++ unescaping the engine sees a JavaScript string holding Faktury["x"], followed
        // by a real field. The escaped quotes must not end the string early, or the text would be
        // taken for a field.
        QTest::newRow("string with bracket") << "\"Faktury[\\\"x\\\"]\" + Zakaznici.Jmeno" << QVariant(QStringLiteral("Faktury[\"x\"]Novák"));
        QTest::newRow("template literal") << "`${Zakaznici.Jmeno} (Zakaznici.Jmeno)`" << QVariant(QStringLiteral("Novák (Zakaznici.Jmeno)"));
        // Faktury.Nic isn't defined, so this row would fail with an unknown field if comments were
        // searched for references.
        QTest::newRow("comment") << "Zakaznici.Jmeno /* Faktury.Nic */" << QVariant(QStringLiteral("Novák"));
        // An invalid QVariant in this column means that the result must be null; values() checks
        // it with isNull.
        QTest::newRow("null field") << "Faktury.Poznamka" << QVariant();
        QTest::newRow("null in JS") << "Faktury.Poznamka === null" << QVariant(true);
        QTest::newRow("variable") << "Sazba" << QVariant(21);
        QTest::newRow("variable with a space") << "Název firmy" << QVariant(QStringLiteral("Stavby s.r.o."));
        QTest::newRow("variable in JS") << "Faktury.Částka * Sazba / 100" << QVariant(259.245);
        QTest::newRow("Page") << "Page" << QVariant(3);
        QTest::newRow("TotalPages in JS") << "'Strana ' + Page + ' z ' + TotalPages" << QVariant(QStringLiteral("Strana 3 z 7"));
        QTest::newRow("Line") << "Line + 1" << QVariant(13);
        QTest::newRow("Date") << "Date" << QVariant(QDate(2024, 3, 5));
        QTest::newRow("Time") << "Time" << QVariant(QTime(14, 5, 9));
        // Date is midnight and Now is 14:05:09 on the same day, so the difference is 14 * 3600 + 5
        // * 60 + 9 = 50709 seconds, or 50709000 ms. The inner brackets force the subtraction
        // before the text is joined.
        QTest::newRow("Date in JS is midnight") << "IIF(Date < Now, 'dříve', 'zároveň') + (Now - Date)" << QVariant(QStringLiteral("dříve50709000"));
        QTest::newRow("Now in JS") << "Now.getHours()" << QVariant(14);
        // Date must still work as the JavaScript constructor although it is also a built-in value.
        // Date.UTC(1970, 0, 1) is 0, so the sum stays 2020.
        QTest::newRow("Date constructor") << "new Date(2020, 0, 2).getFullYear() + Date.UTC(1970, 0, 1)" << QVariant(2020);
        QTest::newRow("Math") << "Math.max(Faktury.Částka, 2000)" << QVariant(2000);
        QTest::newRow("lambda parameter") << "[1, 2].map(r => r * 2).join(';')" << QVariant(QStringLiteral("2;4"));
        QTest::newRow("function parameter") << "(function (x) { return x.length; })('abc')" << QVariant(3);
        // Thousands are split by a no-break space and decimals by a comma. The character escape
        // takes exactly four hex digits, so the 234 after 00a0 is ordinary text.
        QTest::newRow("FormatNumber") << "FormatNumber(Faktury.Částka, 2)" << QVariant(QStringLiteral("1\u00a0234,50"));
        QTest::newRow("FormatNumber default") << "FormatNumber(1234.567)" << QVariant(QStringLiteral("1\u00a0234,57"));
        QTest::newRow("FormatCurrency") << "FormatCurrency(Faktury.Částka)" << QVariant(QStringLiteral("1\u00a0234,50\u00a0Kč"));
        QTest::newRow("FormatDate ISO string") << "FormatDate(Faktury[\"Datum vystavení\"], 'dd.MM.yyyy')" << QVariant(QStringLiteral("05.03.2024"));
        QTest::newRow("FormatDate default") << "FormatDate(Date)" << QVariant(QStringLiteral("5. 3. 2024"));
        QTest::newRow("FormatDateTime") << "FormatDateTime(Now)" << QVariant(QStringLiteral("5. 3. 2024 14:05"));
        QTest::newRow("Str") << "Str(1.5) + '|' + Str(null)" << QVariant(QStringLiteral("1,5|"));
        QTest::newRow("Upper Lower Trim") << "Upper('čaj') + Lower('ŽÍR') + Trim('  x ')" << QVariant(QStringLiteral("ČAJžírx"));
        QTest::newRow("Left Right") << "Left('Praha', 2) + Right('Praha', 3)" << QVariant(QStringLiteral("Praha"));
        QTest::newRow("Copy is 1-based") << "Copy('Praha', 2, 3)" << QVariant(QStringLiteral("rah"));
        QTest::newRow("Length of null") << "Length(Faktury.Poznamka)" << QVariant(0);
        QTest::newRow("IIF") << "IIF(Faktury.Částka > 1000, 'velká', 'malá')" << QVariant(QStringLiteral("velká"));
        QTest::newRow("IsNull default") << "IsNull(Faktury.Poznamka, 'bez poznámky')" << QVariant(QStringLiteral("bez poznámky"));
        QTest::newRow("IsNull test") << "IsNull(Zakaznici.Jmeno)" << QVariant(false);
        // 1.005 has no exact binary form and 1.005 * 100 comes out just below 100.5, so a plain
        // multiply, round and divide would give 1 and not 1.01.
        QTest::newRow("Round half away") << "Round(1.005, 2)" << QVariant(1.01);
        // Math.round(-2.5) in JavaScript gives -2, because it rounds halves up. Round must go away
        // from zero, to -3.
        QTest::newRow("Round negative") << "Round(-2.5)" << QVariant(-3);
    }

    void values()
    {
        QFETCH(QString, expression);
        QFETCH(QVariant, expected);
        Fixture f;
        const QVariant value = f.run(expression);
        QVERIFY2(f.diagnostics.isEmpty(), qPrintable(f.diagnostics.toString()));
        // Null needs its own branch, since a typed null such as the Poznamka value is not the same
        // thing as an invalid QVariant. Doubles get one too, because QCOMPARE on two doubles
        // tolerates rounding in the last digits.
        if (!expected.isValid())
            QVERIFY(value.isNull());
        else if (expected.typeId() == QMetaType::Double)
            QCOMPARE(value.toDouble(), expected.toDouble());
        else
            QCOMPARE(value, expected);
    }

    void plainFieldTakesFastPath()
    {
        // The fast path answers without the JS engine: the value object
        // itself comes back (a QDate stays a QDate, not a JS Date).
        Fixture f;
        const int due = f.fields.add(QStringLiteral("Faktury"), QStringLiteral("Splatnost"), QDate(2024, 4, 1));
        Q_UNUSED(due);
        QCOMPARE(f.run(QStringLiteral("Faktury.Splatnost")), QVariant(QDate(2024, 4, 1)));
        QCOMPARE(f.run(QStringLiteral("  Faktury[\"Splatnost\"] ")), QVariant(QDate(2024, 4, 1)));
    }

    // A field is looked up by name in compile and only read in evaluate. The fields object counts
    // both: after three rows lookups has not moved since the compile, and reads stands at 3, one
    // per row.
    void fieldsAreResolvedOnceAndReadPerRow()
    {
        Fixture f;
        const ExprId id = f.engine.compile(QStringLiteral("Faktury.Částka * 2"), QStringLiteral("T"), f.diagnostics);
        const int lookups = f.fields.lookups;
        for (int row = 1; row <= 3; ++row) {
            f.fields.set(f.amount, row * 10);
            QCOMPARE(f.engine.evaluate(id), QVariant(row * 20));
        }
        QCOMPARE(f.fields.lookups, lookups);
        QCOMPARE(f.fields.reads, 3);
    }

    void builtInsFollowTheFill()
    {
        Fixture f;
        const ExprId id = f.engine.compile(QStringLiteral("Page + '/' + TotalPages"), QStringLiteral("T"), f.diagnostics);
        QCOMPARE(f.engine.evaluate(id), QVariant(QStringLiteral("3/7")));
        f.engine.state().page = 4;
        QCOMPARE(f.engine.evaluate(id), QVariant(QStringLiteral("4/7")));
    }

    // Both ids are compiled while Sazba is still 21. After the change to 15 they must give 15 and
    // 30, so neither the plain variable nor the computed one may freeze its value at compile time.
    void variablesChangeBetweenRows()
    {
        Fixture f;
        const ExprId plain = f.engine.compile(QStringLiteral("Sazba"), QStringLiteral("T"), f.diagnostics);
        const ExprId computed = f.engine.compile(QStringLiteral("Sazba * 2"), QStringLiteral("T"), f.diagnostics);
        f.engine.setVariable(QStringLiteral("Sazba"), 15);
        QCOMPARE(f.engine.evaluate(plain), QVariant(15));
        QCOMPARE(f.engine.evaluate(computed), QVariant(30));
        QCOMPARE(f.engine.variable(QStringLiteral("Sazba")), QVariant(15));
    }

    void conditions_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<bool>("whenEmpty");
        QTest::addColumn<bool>("expected");
        QTest::newRow("comparison") << "Faktury.Částka > 1000" << false << true;
        // Zero counts as false and not as empty: with whenEmpty true the result is still false.
        QTest::newRow("zero") << "Faktury.Částka * 0" << true << false;
        QTest::newRow("text") << "Zakaznici.Jmeno" << false << true;
        QTest::newRow("Czech no") << "'ne'" << true << false;
        QTest::newRow("null field") << "Faktury.Poznamka" << true << true;
        QTest::newRow("null field, empty false") << "Faktury.Poznamka" << false << false;
        QTest::newRow("failing expression") << "Faktury.Poznamka.length > 0" << true << true;
    }

    void conditions()
    {
        QFETCH(QString, expression);
        QFETCH(bool, whenEmpty);
        QFETCH(bool, expected);
        Fixture f;
        const ExprId id = f.engine.compile(expression, QStringLiteral("Band1.visible"), f.diagnostics);
        QVERIFY(id >= 0);
        QCOMPARE(f.engine.evaluateCondition(id, whenEmpty), expected);
        // -1 is what compile returns on failure, so a condition that didn't compile behaves like
        // an empty one.
        QCOMPARE(f.engine.evaluateCondition(-1, whenEmpty), whenEmpty);
    }

    void compileErrors_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("says");
        QTest::newRow("unknown field") << "1 + Zakaznici.Prijmeni" << 1 << 5 << "Zakaznici.Prijmeni";
        QTest::newRow("unknown data set") << "Dodavatele[\"Název\"]" << 1 << 1 << "Dodavatele[\"Název\"]";
        // The fault is placed at the bracket left open, in column 6 right after Round, and not at
        // the end of the text.
        QTest::newRow("unclosed bracket") << "Round(Faktury.Částka, 2" << 1 << 6 << "„(“";
        // Faktury.Částka is 14 characters long, counted as letters and not as UTF-8 bytes, so the
        // extra bracket is in column 15.
        QTest::newRow("extra bracket") << "Faktury.Částka)" << 1 << 15 << "„)“";
        QTest::newRow("wrong bracket") << "(1]" << 1 << 3 << "„]“";
        QTest::newRow("unclosed string") << "'abc" << 1 << 1 << "uvozovkou";
        QTest::newRow("unclosed template") << "`abc" << 1 << 1 << "`";
        QTest::newRow("syntax error") << "Faktury.Částka * / 2" << 1 << 1 << "nelze přeložit";
        QTest::newRow("syntax error, second line") << "1 +\n* 2" << 2 << 1 << "nelze přeložit";
        QTest::newRow("statement, not expression") << "1; 2" << 1 << 1 << "nelze přeložit";
        QTest::newRow("empty") << "  " << 1 << 1 << "prázdný";
        QTest::newRow("aggregate without argument") << "SUM()" << 1 << 1 << "SUM";
        // The second argument is the running flag, and 1 is not accepted for true. "SUM(", the
        // 14-character field, the comma and the blank fill 20 columns, so the 1 stands in column
        // 21.
        QTest::newRow("aggregate with bad flag") << "SUM(Faktury.Částka, 1)" << 1 << 21 << "true";
        QTest::newRow("nested aggregate") << "SUM(MAX(Faktury.Částka))" << 1 << 5 << "uvnitř";
        QTest::newRow("unknown field in aggregate") << "AVG(Faktury.Nic)" << 1 << 5 << "Faktury.Nic";
    }

    // Each bad expression must yield -1 and exactly one error, which carries the object name
    // passed to compile and the position, with the column repeated in the message.
    void compileErrors()
    {
        QFETCH(QString, expression);
        QFETCH(int, line);
        QFETCH(int, column);
        QFETCH(QString, says);
        Fixture f;
        std::vector<AggregateUse> aggregates;
        QCOMPARE(f.engine.compile(expression, QStringLiteral("Text7.text"), f.diagnostics, &aggregates), -1);
        QCOMPARE(f.diagnostics.items().size(), size_t(1));
        const Diagnostic& d = f.diagnostics.items().front();
        QCOMPARE(d.severity, Severity::Error);
        QCOMPARE(d.kind, FaultKind::Template);
        QCOMPARE(d.object, QStringLiteral("Text7.text"));
        QCOMPARE(d.line, line);
        QCOMPARE(d.column, column);
        QVERIFY2(d.message.contains(says), qPrintable(d.message));
        QVERIFY2(d.message.contains(QStringLiteral("sloupec %1").arg(column)), qPrintable(d.message));
        QVERIFY(aggregates.empty());
    }

    void evaluationErrorIsReportedOncePerExpression()
    {
        Fixture f;
        // This compiles, since the field exists; the null only fails when length is read during
        // evaluation.
        const ExprId id = f.engine.compile(QStringLiteral("Faktury.Poznamka.length"), QStringLiteral("Text3.text"),
                                           f.diagnostics);
        QVERIFY(id >= 0);
        for (int row = 0; row < 5; ++row)
            QVERIFY(!f.engine.evaluate(id).isValid());
        QCOMPARE(f.diagnostics.items().size(), size_t(1));
        QCOMPARE(f.diagnostics.items().front().object, QStringLiteral("Text3.text"));
        QVERIFY(f.diagnostics.items().front().message.contains(QStringLiteral("TypeError")));
        // A valid row afterwards evaluates normally.
        f.fields.set(f.note, QStringLiteral("abc"));
        QCOMPARE(f.engine.evaluate(id), QVariant(3));
    }

    // All three compiles append to the same list, in the order the calls appear in the text: entry
    // 0 comes from sum, 1 to 3 from mixed, 4 and 5 from counts. The checks below rely on that
    // numbering.
    void aggregates()
    {
        Fixture f;
        std::vector<AggregateUse> found;
        const ExprId sum = f.engine.compile(QStringLiteral("SUM(Faktury.Částka)"), QStringLiteral("T"), f.diagnostics, &found);
        const ExprId mixed = f.engine.compile(QStringLiteral("'Průměr ' + AVG(Faktury.Částka * 2) + ' z ' + COUNT() + ', celkem ' + SUM(Faktury.Částka, true)"),
                                              QStringLiteral("T"), f.diagnostics, &found);
        const ExprId counts = f.engine.compile(QStringLiteral("COUNT(Faktury.Poznamka) + COUNT(true)"), QStringLiteral("T"), f.diagnostics, &found);
        QVERIFY2(f.diagnostics.isEmpty(), qPrintable(f.diagnostics.toString()));
        QCOMPARE(found.size(), size_t(6));
        QCOMPARE(found[0].function, AggregateUse::Function::Sum);
        QVERIFY(!found[0].running);
        QCOMPARE(found[1].function, AggregateUse::Function::Avg);
        QCOMPARE(found[2].function, AggregateUse::Function::Count);
        QCOMPARE(found[2].argument, -1);
        QCOMPARE(found[3].function, AggregateUse::Function::Sum);
        QVERIFY(found[3].running);
        QVERIFY(found[4].argument >= 0);
        QVERIFY(!found[4].running);
        // In COUNT(true) the lone true is taken as the running flag, not as an argument.
        QCOMPARE(found[5].argument, -1);
        QVERIFY(found[5].running);
        // Every aggregate has its own slot; arguments are expressions of their own.
        QSet<int> used;
        for (const AggregateUse& use : found)
            used.insert(use.slot);
        QCOMPARE(used.size(), 6);
        f.fields.set(f.amount, 50);
        QCOMPARE(f.engine.evaluate(found[1].argument), QVariant(100));

        // Nothing is added up here: the caller puts a finished value into the slot, and evaluate
        // reads it from there.
        f.engine.setAggregateValue(found[0].slot, 1500.5);
        QCOMPARE(f.engine.evaluate(sum), QVariant(1500.5));
        f.engine.setAggregateValue(found[1].slot, 250);
        f.engine.setAggregateValue(found[2].slot, 4);
        f.engine.setAggregateValue(found[3].slot, 9000);
        QCOMPARE(f.engine.evaluate(mixed), QVariant(QStringLiteral("Průměr 250 z 4, celkem 9000")));
        f.engine.setAggregateValue(found[4].slot, 2);
        f.engine.setAggregateValue(found[5].slot, 10);
        // 2 + 10 is 12 and not "210", so slot values reach JavaScript as numbers.
        QCOMPARE(f.engine.evaluate(counts), QVariant(12));
    }

    void aggregatesNeedASink()
    {
        Fixture f;
        // No list is passed here, unlike in aggregates(), so the aggregate has nowhere to be
        // recorded and the compile must fail.
        QCOMPARE(f.engine.compile(QStringLiteral("SUM(Faktury.Částka)"), QStringLiteral("Band1.visible"), f.diagnostics), -1);
        QCOMPARE(f.diagnostics.items().size(), size_t(1));
    }

    // A constant text has no inserts to evaluate, and totalPages marks the texts whose value
    // depends on the total page count.
    void texts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("constant");
        QTest::addColumn<bool>("totalPages");
        QTest::newRow("literal") << "Přehled plateb" << "Přehled plateb" << true << false;
        QTest::newRow("empty") << "" << "" << true << false;
        // A doubled opening bracket stands for one literal bracket. A closing bracket outside an
        // insert needs no escape and is copied as it is.
        QTest::newRow("escaped bracket") << "[[poznámka] a ]" << "[poznámka] a ]" << true << false;
        QTest::newRow("field") << "Město: [Zákazníci.Město]" << "Město: Brno" << false << false;
        // The first closing bracket ends the field name and only the second ends the insert, so
        // stopping at the first would cut the expression short.
        QTest::newRow("bracket field inside insert") << "[Faktury[\"Datum vystavení\"]]!" << "2024-03-05!" << false << false;
        QTest::newRow("bracket in string") << "<[IIF(true, ']', '')]>" << "<]>" << false << false;
        QTest::newRow("page of pages") << "Strana [Page] z [TotalPages]" << "Strana 3 z 7" << false << true;
        QTest::newRow("total pages in JS") << "[TotalPages - Page] zbývá" << "4 zbývá" << false << true;
        QTest::newRow("number formatted plainly") << "[Faktury.Částka]" << "1234,5" << false << false;
        QTest::newRow("multi-line") << "[Zakaznici.Jmeno]\n[Sazba] %" << "Novák\n21 %" << false << false;
    }

    void texts()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QFETCH(bool, constant);
        QFETCH(bool, totalPages);
        Fixture f;
        const CompiledText compiled = f.engine.compileText(text, QStringLiteral("Text1.text"), f.diagnostics);
        QVERIFY2(f.diagnostics.isEmpty(), qPrintable(f.diagnostics.toString()));
        QCOMPARE(compiled.isConstant(), constant);
        QCOMPARE(compiled.usesTotalPages(), totalPages);
        QCOMPARE(f.engine.evaluateText(compiled, {}), expected);
    }

    void textFormatAppliesToInserts()
    {
        Fixture f;
        const CompiledText compiled = f.engine.compileText(QStringLiteral("Celkem [Faktury.Částka]"), QStringLiteral("T"),
                                                           f.diagnostics);
        // The currency format applies to the inserted number only; the literal Celkem stays as it
        // is.
        QCOMPARE(f.engine.evaluateText(compiled, DisplayFormat{DisplayFormat::Kind::Currency, {}, false}),
                 QStringLiteral("Celkem 1\u00a0234,50\u00a0Kč"));
    }

    void textErrors_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("column");
        // The inner pair closes, so the outer bracket in column 8, after the seven characters of
        // "Strana ", is the one left open.
        QTest::newRow("unclosed insert") << "Strana [Page z [TotalPages]" << 1 << 8;
        QTest::newRow("unclosed on second line") << "Souhrn\nSoučet [SUM(Faktury.Částka)" << 2 << 8;
        // "Jméno: " takes 7 columns, the first insert 17 and the blank 1, so the second bracket is
        // in column 26 and the field itself in 27.
        QTest::newRow("bad field in insert") << "Jméno: [Zakaznici.Jmeno] [Zakaznici.Nic]" << 1 << 27;
        QTest::newRow("empty insert") << "Strana []" << 1 << 9;
    }

    void textErrors()
    {
        QFETCH(QString, text);
        QFETCH(int, line);
        QFETCH(int, column);
        Fixture f;
        std::vector<AggregateUse> aggregates;
        f.engine.compileText(text, QStringLiteral("Text9.text"), f.diagnostics, &aggregates);
        QCOMPARE(f.diagnostics.items().size(), size_t(1));
        const Diagnostic& d = f.diagnostics.items().front();
        QCOMPARE(d.object, QStringLiteral("Text9.text"));
        QCOMPARE(d.line, line);
        QCOMPARE(d.column, column);
    }
};

QTEST_GUILESS_MAIN(TestExpressions)
#include "tst_expressions.moc"
