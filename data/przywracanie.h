#pragma once

#include "data/dziennik_plikow.h"

// A change of a file this workstation made that a late write of another
// workstation replaced, made again: a one-record file written as this
// workstation wrote it (the other's change goes), the payments put back
// beside the other's (payments are only ever added). Throws IoError or Notice.
void przywrocZmiane(const dziennikPlikow::Wersja &wersja);
