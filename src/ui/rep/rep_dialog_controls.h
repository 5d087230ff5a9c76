#pragma once
// The dialog-controls component: while one lives on the program's window,
// templates may carry dialog pages, which the report shows before it is
// prepared; without it a template that has one is not prepared and says why.

#include "rep/rep_object_kinds.h"

namespace sestava::rep {

class TrepDialogControls : public TrepObjectKind {
    Q_OBJECT
public:
    explicit TrepDialogControls(QObject* owner);
};

} // namespace sestava::rep
