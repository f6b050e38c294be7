#pragma once

#include "data/dziennik_plikow.h"

// A change of a file this workstation made that a late write of another
// workstation replaced, made again: a one-record file written as this
// workstation wrote it (the other's change goes), the entries of a file
// of entries (payments, the seller data's history) put back beside the
// other's: they are only ever added. Throws IoError or Notice.
void przywrocZmiane(const dziennikPlikow::Wersja &wersja);
