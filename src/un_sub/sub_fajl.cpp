// SUB files: one entry line per file line, taken and written as they are.
#include "platforma/citanje.h"
#include "subtitle/kontrole.h"
#include "un_sub/un_sub.h"

// The file's lines become the entry lines unchanged (no decoding, no
// character set conversion); a line too long for the entry list, or a file
// that is no 8-bit text, refuses the whole file before the list changes.
void sub_ucitaj_fajl(const std::string& ime_fajla)
{
    Tkontrole_editora& k = kontrole();
    k.linije.ucitaj_bajtove(procitaj_tekst(ime_fajla));
    k.lista_pozicijasub.dodaj_brojeve(1, k.linije.broj());
}

// Every entry line followed by CR LF. The file is replaced only once all of
// it is written, so a failed save leaves the old file as it was.
void sub_zapamti_fajl(const std::string& ime_fajla)
{
    kontrole().linije.zapamti_u_fajl(ime_fajla);
}
