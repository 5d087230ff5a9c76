/*
 * Holds the help for the whole tool as one fixed text. Nothing in it is derived from the code it
 * describes, so it has to be kept in step by hand.
 */
#include "cli/commands.h"

#include <QString>

namespace sestava::cli {

// A new subcommand needs a line here as well as a declaration in commands.h. The exit codes at the
// end repeat the values of ExitCode, for example 6 for ExitDialog, and must change with them. The
// SESTAVA_ prefix is also written out, while the mail command takes it from
// data::passwordVariablePrefix; a change of that constant would not reach this text.
QString generalHelp()
{
    // Adjacent literals join into one string, so each line carries its own \n. The last has none,
    // because printText adds it. The names of the commands are padded by hand to one column:
    // "mail" has five spaces after it and "encrypt" two.
    return QStringLiteral(
        "Použití: sestava PŘÍKAZ ŠABLONA [volby]\n"
        "\n"
        "Připraví sestavu ze šablony (.sestava) a jejích dat bez okna.\n"
        "\n"
        "Příkazy:\n"
        "  export   Uloží hotovou sestavu do souboru (PDF).\n"
        "  mail     Pošle hotovou sestavu e-mailem jako přílohu (PDF nebo jiný formát).\n"
        "  print    Vytiskne hotovou sestavu na tiskárně, nebo do souboru PDF (--printer soubor.pdf).\n"
        "  check    Načte a zkontroluje šablonu a přeloží všechny výrazy; vypíše všechny nálezy.\n"
        "  dump     Vypíše připravené strany jako text (strana, druh, poloha, text).\n"
        "  encrypt  Zašifruje šablonu heslem.\n"
        "  decrypt  Dešifruje zašifrovanou šablonu zpět na obyčejnou.\n"
        "\n"
        "Volby programu:\n"
        "  -h, --help      Zobrazí tuto nápovědu; „sestava PŘÍKAZ --help“ popíše příkaz.\n"
        "  -v, --version   Zobrazí verzi programu.\n"
        "\n"
        "Hesla připojení se v šabloně neukládají: připojení jmenuje proměnnou prostředí\n"
        "(passwordVariable), z níž se heslo vezme, nebo se zadá volbou -p JMÉNO=HESLO.\n"
        "Název té proměnné musí začínat SESTAVA_ (např. SESTAVA_HESLO): jiné proměnné\n"
        "prostředí šablona číst nesmí, jinak je to chyba šablony.\n"
        "Proměnná prostředí je bezpečnější: argumenty programu vidí i ostatní uživatelé.\n"
        "\n"
        "Heslo k zašifrované šabloně (příkaz encrypt) se vezme z proměnné prostředí, jejíž\n"
        "název zadá volba --template-password-variable, např.\n"
        "  sestava dump faktura.sestava --template-password-variable SESTAVA_SABLONA_HESLO\n"
        "I ten název musí začínat SESTAVA_. Bez něj zašifrovanou šablonu nelze načíst (kód 2).\n"
        "\n"
        "Dialogy šablony se neukazují: hodnotu prvku dialogu zadá volba -p PRVEK=HODNOTA\n"
        "(nebo -p PROMĚNNÁ=HODNOTA pro proměnnou, kterou prvek nastavuje), jinak platí\n"
        "hodnota ze šablony. Proměnné, na které se sestava ptá, se zadají volbou\n"
        "-p PROMĚNNÁ=HODNOTA. Chybí-li povinná hodnota, sestava se nepřipraví (kód 6).\n"
        "\n"
        "Hlášení knihovny Qt se nevypisují; pro ladění je zapne proměnná SESTAVA_QT_MESSAGES=1.\n"
        "Skripty sestavy smějí zabrat nejvýš 1024 MB paměti; mez mění proměnná\n"
        "SESTAVA_SCRIPT_MEMORY_MB (v MB).\n"
        "\n"
        "Návratové kódy:\n"
        "  0    hotovo\n"
        "  2    chybné použití (volby, argumenty)\n"
        "  3    chyba šablony (soubor, struktura, výrazy, skript)\n"
        "  4    chyba dat (databáze, dotaz, soubor s daty, heslo)\n"
        "  5    chyba výstupu (zápis souboru, tiskárna, odeslání pošty)\n"
        "  6    dialog sestavy nemá potřebné hodnoty (zadejte je volbou -p)\n"
        "  130  přerušeno (Ctrl+C)");
}

} // namespace sestava::cli
