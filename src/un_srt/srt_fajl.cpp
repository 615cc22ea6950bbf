// The SRT file reader and writer. The whole file passes through memo_srt1,
// one entry's text lines through memo_srt2; deleting the first line of a
// buffer only moves a cursor, so reading stays linear in the file's size.
#include "platforma/fajl.h"
#include "platforma/greske.h"
#include "subtitle/kontrole.h"
#include "un_srt/un_srt.h"
#include "un_str/un_str.h"

#include <cstring>
#include <string>

int zaokruzen_procenat(long long deo, long long celo)
{
    if (celo <= 0)
        return 0;
    if (deo < 0)
        return -zaokruzen_procenat(-deo, celo);
    long long sto = deo * 100;
    long long q = sto / celo, r = sto % celo;
    if (2 * r > celo || (2 * r == celo && q % 2 != 0))
        ++q;
    return static_cast<int>(q);
}

namespace {
// The file's bytes are not kept once the entries are made of them.
struct oslobodi_bafer {
    tekst_linije& b;
    ~oslobodi_bafer() { b.isprazni(); }
};

// Ends the entry list's batch fill however the reader leaves, so a view of
// the list always sees the entries that were read.
struct punjenje {
    lista_linija& l;
    explicit punjenje(lista_linija& lista) : l(lista) { l.pocni_punjenje(); }
    ~punjenje() { l.zavrsi_punjenje(); }
    punjenje(const punjenje&) = delete;
    punjenje& operator=(const punjenje&) = delete;
};
}  // namespace

void srt_ucitaj_fajl(const std::string& ime_fajla)
{
    Tkontrole_editora& k = kontrole();
    tekst_linije& buf = k.memo_srt1;
    tekst_linije& tekst = k.memo_srt2;

    std::string bajtovi = procitaj_fajl(ime_fajla);
    std::string_view sadrzaj(bajtovi);
    sadrzaj = sadrzaj.substr(0, sadrzaj.find('\0'));
    bool prelom_na_kraju = sadrzaj.empty() || sadrzaj.back() == '\r' || sadrzaj.back() == '\n';
    const std::size_t velicina = sadrzaj.size();
    buf.postavi_bajtove(std::move(bajtovi));
    oslobodi_bafer oslobodi{buf};
    // The buffer always ends with at least one empty line.
    buf.dodaj("");
    if (prelom_na_kraju)
        buf.dodaj("");

    k.linije.isprazni();
    // Entry lines are shorter than the file's own lines: the file's size is room enough.
    k.linije.rezervisi(static_cast<std::size_t>(buf.broj()) / 4, velicina);
    const long long c0 = buf.broj();
    std::string s, red;  // kept across entries: no allocation per entry
    {
        punjenje p(k.linije);
        for (;;) {
            while (buf.broj() > 0 && buf.pogled(0).empty())
                buf.obrisi(0);
            if (buf.broj() == 0)
                break;  // no non-empty line at all

            tekst.isprazni();
            buf.obrisi(0);  // the number line, never read

            std::string_view t = buf.pogled(0);
            s.assign(srt_u_zapis(deo(t, 0, 12)));
            s += '-';
            s += srt_u_zapis(deo(t, 17, 12));
            Tsrt_red vremena = srt_procitaj_red(s);
            buf.obrisi(0);

            while (!buf.pogled(0).empty() && buf.broj() > 1) {
                tekst.dodaj(buf.pogled(0));
                buf.obrisi(0);
            }
            while (buf.pogled(0).empty() && buf.broj() > 1)
                buf.obrisi(0);

            try {
                srt_napisi_red_u(Tsrt_red{&tekst, vremena.pocetak, vremena.kraj}, red);
            } catch (const greska_duzine&) {
                // Say which entry; a text line is read back cut at 4096
                // characters, so the encoder's own count could mislead.
                throw greska_duzine("Unos " + std::to_string(k.linije.broj() + 1) +
                                    " datoteke je predugacak: red unosa bi imao vise od 4095 znakova");
            }
            k.linije.dodaj_pri_punjenju(red);
            postavi_progres(zaokruzen_procenat(c0 - buf.broj(), c0));
            if (buf.broj() < 3)
                break;
        }
    }
    k.lista_pozicijasrt.dodaj_brojeve(1, k.linije.broj());
}

// Every entry is checked first, so that a line with a bad time stops the
// writer before the file is touched. The file is then built in memo_srt1
// piece by piece and handed on as it grows: a million entries never stand
// in memory twice, and the old file is only replaced once all is written.
void srt_zapamti_fajl(const std::string& ime_fajla)
{
    Tkontrole_editora& k = kontrole();
    tekst_linije& buf = k.memo_srt1;
    tekst_linije& tekst = k.memo_srt2;

    const int n = k.linije.broj();
    for (int a = 1; a <= n; ++a) {
        std::string_view red = k.linije.pogled(a - 1);
        srt_zapis_u_vreme(deo(red, 0, 9));
        srt_zapis_u_vreme(deo(red, 10, 9));
    }

    buf.isprazni();
    izlazni_fajl fajl(ime_fajla);
    constexpr std::size_t komad = 1u << 20;
    std::size_t u_baferu = 0;
    auto predaj = [&](bool sve) {
        int ostaje = sve ? 0 : 1;  // the last line may still be the separator to drop
        for (int i = 0; i + ostaje < buf.broj(); ++i) {
            fajl.pisi(buf.pogled(i));
            fajl.pisi("\r\n");
        }
        std::string poslednja = ostaje ? buf.linija(buf.broj() - 1) : std::string();
        buf.isprazni();
        if (ostaje)
            buf.dodaj(poslednja);
        u_baferu = 0;
    };
    for (int a = 1; a <= n; ++a) {
        buf.dodaj(u_tekst(a));
        Tsrt_red r = srt_procitaj_red(k.linije.pogled(a - 1));
        std::string vreme = srt_dan_u_tekst(r.pocetak.vreme);
        vreme += ',';
        vreme += u_tekst_nule(r.pocetak.milisekunde, 3);
        vreme += " --> ";
        vreme += srt_dan_u_tekst(r.kraj.vreme);
        vreme += ',';
        vreme += u_tekst_nule(r.kraj.milisekunde, 3);
        buf.dodaj(vreme);
        tekst.dodeli(*r.tekst);
        // An empty text line would end the entry in the file: the rest of
        // its text would be read back as the next entry's number and time
        // lines, and the file would no longer open. It carries no character,
        // so it is left out.
        for (int i = 0; i < tekst.broj(); ++i) {
            if (tekst.pogled(i).empty())
                continue;
            buf.dodaj(tekst.pogled(i));
            u_baferu += tekst.pogled(i).size();
        }
        buf.dodaj("");
        u_baferu += vreme.size() + 16;
        postavi_progres(zaokruzen_procenat(a, n));
        if (u_baferu >= komad)
            predaj(false);
    }
    buf.obrisi(buf.broj() - 1);  // no separator after the last entry
    predaj(true);
    fajl.zavrsi();
}
