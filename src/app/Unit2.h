#pragma once

#include "app/program_paths.h"

#include <QMainWindow>

class QAction;
class QFileDialog;
class QMenu;

namespace stitkar2 {

// The program's only window: the edit menu and the print menu built from the
// report catalogue of programFolder + "sestavy".
class TForm1 : public QMainWindow
{
    Q_OBJECT

public:
    explicit TForm1(const QString &programFolder = defaultProgramFolder(), QWidget *parent = nullptr);

signals:
    // A print item's template exists at path and is to be shown as a report.
    void reportRequested(const QString &path);
    // The user chose path in the open dialog to edit it as a template.
    void designRequested(const QString &path);

private:
    void buildMenuBar();
    void addPrintAction(int tag, const QString &caption);

    void FormCreate();
    void spustsestavu(const QAction *Sender);
    void upravitsestavuaExecute();
    void upravitkonfiguraciaExecute();

    const QString programFolder_;
    QMenu *printMenu_ = nullptr;
    QAction *upravitsestavua = nullptr;
    QAction *upravitkonfiguracia = nullptr;
    QFileDialog *OpenDialog1 = nullptr;
};

} // namespace stitkar2
