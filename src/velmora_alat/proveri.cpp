// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// velmora_alat proveri: the delivery checks of the Provera window from the
// command line, with the program's reader, code-page detection and safe
// save. One line per problem, "BROJ: pravilo: vrednost", by entry and then
// by rule, then a summary line.
//
// Exit 0 when clean, 3 when problems were found, 1 with the program's
// message when a file or the tool fails, 2 with the usage text when the
// arguments are wrong.
#include "velmora_alat/alat.h"

#include "platforma/greske.h"
#include "platforma/kodne_strane.h"
#include "subtitle/kontrole.h"
#include "subtitle/vrste_dokumenta.h"
#include "un_provera/un_provera.h"
#include "un_str/un_str.h"
#include "un_vremena/un_vremena.h"

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {
// Arguments become rule settings, the document is loaded into the shared list behind kontrole(),
// checked, listed on stdout and, with --popravi, repaired in that same list and saved.
// alat_proveri runs proveri under pokreni_alat, so the helpers here report a wrong argument by
// throwing losi_argumenti and need no exit codes of their own. The argument checks come before the
// load, so a wrong call costs no reading. The exit code tells what was found in the document as
// read, also when a repaired copy was written.
const char* const
    upotreba_proveri = "upotreba:\n"
                       "  velmora_alat proveri ULAZ [--fps R] [--kodna-strana KS] [--cps N] [--duzina N]\n"
                       "                       [--linije N] [--min MS] [--max MS] [--razmak FREJMOVA]\n"
                       "                       [--iskljuci PRAVILA] [--popravi IZLAZ] [--vreme] [--]\n"
                       "\n"
                       "Ispisuje svaki problem kao \"BROJ: pravilo: vrednost\", pa zbir.\n"
                       "R: broj frejmova (25, 23.976, 24000/1001; podrazumevano 25). KS: UTF-8,\n"
                       "Windows-1250, Windows-1251, Windows-1252, ISO-8859-2 ili ISO-8859-5 (bez nje se\n"
                       "prepoznaje kao u prozoru). PRAVILA: brojevi ili imena pravila odvojeni zarezom.\n"
                       "--popravi pise popravljen dokument u IZLAZ (iste vrste). Izlazni kod: 0 bez\n"
                       "problema, 3 ima problema, 1 greska fajla ili alata, 2 pogresni argumenti.\n";
}  // namespace

// The listing and the summaries go to stdout; a failed write there (a full
// disk, a closed pipe) is a failure of the run, as for the other tools
// (velmora_alat.cpp).
void ispisi_alata(std::string_view tekst);

namespace {

// Seconds from a clock that does not jump when the system time is set. Its zero point means
// nothing by itself, so the value is good for differences between two calls.
double sada()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The whole text must be digits: from_chars takes no leading space or plus sign and stops at the
// first other character, so "12x" leaves r.ptr short of the end and is refused. A number too big
// for 64 bits shows in r.ec, and a negative one is read but fails the range test.
std::int64_t broj_argumenta(const std::string& opcija, const std::string& t, std::int64_t najvise)
{
    std::int64_t v = 0;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    if (t.empty() || r.ec != std::errc() || r.ptr != t.data() + t.size() || v < 0 || v > najvise)
        throw losi_argumenti{opcija + " trazi ceo broj od 0 do " + std::to_string(najvise) + ": " + t};
    return v;
}

// Both names pass through mala_slova before they are compared, so letter case does not decide.
// There is no "not found" value: an unknown name leaves by the exception.
kodna_strana kodna_strana_po_imenu(const std::string& ime)
{
    for (kodna_strana ks : sve_kodne_strane)
        if (mala_slova(ime_kodne_strane(ks)) == mala_slova(ime))
            return ks;
    throw losi_argumenti{"nepoznata kodna strana: " + ime +
                         " (UTF-8, Windows-1250, Windows-1251, Windows-1252, ISO-8859-2, ISO-8859-5)"};
}

// A rule by its number or its name as the table shows it ("mali razmak",
// also written "mali_razmak" or "mali-razmak").
pravilo pravilo_po_imenu(std::string ime)
{
    // Outer spaces go, so a quoted list such as "1, 3" works. This is done before dashes become
    // spaces, so a leading dash is not dropped: "-3" turns into " 3", which from_chars does not
    // read as 3.
    while (!ime.empty() && ime.front() == ' ')
        ime.erase(0, 1);
    while (!ime.empty() && ime.back() == ' ')
        ime.pop_back();
    for (char& c : ime)
        if (c == '_' || c == '-')
            c = ' ';
    int broj = 0;
    const auto r = std::from_chars(ime.data(), ime.data() + ime.size(), broj);
    // The range test keeps the cast within the rules numbered 1 to broj_pravila. Text that is not
    // wholly a number, such as "2x", goes on to the names.
    if (!ime.empty() && r.ec == std::errc() && r.ptr == ime.data() + ime.size() && broj >= 1 && broj <= broj_pravila)
        return static_cast<pravilo>(broj);
    // The typed name is lowered but the table's is taken as it stands, so a name in `pravila` has
    // to be in lower case, with spaces, to be found.
    for (const Topis_pravila& o : pravila)
        if (mala_slova(ime) == o.ime)
            return o.p;
    throw losi_argumenti{"nepoznato pravilo: " + ime};
}

int proveri(const std::vector<std::string>& a)
{
    std::set<std::string> navedene;
    std::optional<std::string> ulaz, popravi_u;
    std::optional<kodna_strana> zadata_ks;
    Tpodesavanja_provere pod;
    bool vreme = false;
    constexpr std::int64_t najvise = 1'000'000'000;
    bool samo_polozajni = false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const std::string& o = a[i];
        // A file whose name begins with "--" comes after "--".
        if (o == "--" && !samo_polozajni) {
            samo_polozajni = true;
            continue;
        }
        // rfind at position 0 tests the beginning alone, so "-x.srt" with one dash counts as a
        // file. After the first "--" a further "--" is taken as the file name too.
        if (samo_polozajni || o.rfind("--", 0) != 0) {
            if (ulaz)
                throw losi_argumenti{"visak argumenata: " + o};
            ulaz = o;
            continue;
        }
        // An unknown option takes no value with it: it is named as it is.
        static const std::set<std::string> poznate = {"--vreme",  "--fps",      "--kodna-strana", "--cps",
                                                      "--duzina", "--linije",   "--min",          "--max",
                                                      "--razmak", "--iskljuci", "--popravi"};
        // An option needs its name in this set and a branch below; the last else is reached when
        // the two disagree.
        if (!poznate.contains(o))
            throw losi_argumenti{"nepoznata opcija: " + o};
        // A second value would silently win over the first.
        if (!navedene.insert(o).second)
            throw losi_argumenti{"opcija " + o + " je navedena dva puta"};
        if (o == "--vreme") {
            vreme = true;
            continue;
        }
        if (i + 1 >= a.size())
            throw losi_argumenti{o + " trazi vrednost"};
        // The value is taken whatever it looks like: in "--cps --min" the second word is the value
        // of --cps, and broj_argumenta refuses it. The ++i keeps the loop from reading it again as
        // an argument.
        const std::string& v = a[++i];
        // Rules count from 1 and the settings arrays from 0, hence the -1: rule 3 has its limit in
        // pod.broj[2].
        auto broj = [&](pravilo p) { pod.broj[static_cast<std::size_t>(p) - 1] = broj_argumenta(o, v, najvise); };
        if (o == "--fps") {
            try {
                pod.fps = procitaj_broj_frejmova(v);
            } catch (const greska& g) {
                // Left as a greska this would end with code 1 and no usage text; a bad frame rate
                // is a wrong call, so it becomes code 2.
                throw losi_argumenti{g.what()};
            }
        } else if (o == "--kodna-strana") {
            zadata_ks = kodna_strana_po_imenu(v);
        } else if (o == "--cps") {
            broj(pravilo::brzina_citanja);
        } else if (o == "--duzina") {
            broj(pravilo::duga_linija);
        } else if (o == "--linije") {
            broj(pravilo::previse_linija);
        } else if (o == "--min") {
            broj(pravilo::prekratko);
        } else if (o == "--max") {
            broj(pravilo::predugo);
        } else if (o == "--razmak") {
            broj(pravilo::mali_razmak);
        } else if (o == "--iskljuci") {
            std::size_t od = 0;
            for (;;) {
                // For "1,3" z is first 1, which gives "1", then npos, and the count npos - od
                // takes the rest, "3". An empty piece, as in "1,,3", is looked up like the others
                // and not skipped.
                const std::size_t z = v.find(',', od);
                pod.ukljuceno[static_cast<std::size_t>(pravilo_po_imenu(v.substr(od, z - od))) - 1] = false;
                if (z == std::string::npos)
                    break;
                od = z + 1;
            }
        } else if (o == "--popravi") {
            popravi_u = v;
        } else {
            throw losi_argumenti{"nepoznata opcija: " + o};
        }
    }
    if (!ulaz)
        throw losi_argumenti{"proveri trazi ULAZ"};
    const Tvrsta_dokumenta* vrsta = vrsta_fajla(*ulaz);
    if (!vrsta)
        throw losi_argumenti{"fajl mora imati ekstenziju .srt ili .sub: " + *ulaz};
    // Kinds are compared by address, so vrsta_fajla has to give the same object for the same kind.
    // An unknown extension gives null, which differs from vrsta and is refused here as well.
    if (popravi_u && vrsta_fajla(*popravi_u) != vrsta)
        throw losi_argumenti{"IZLAZ mora imati ekstenziju " + std::string(vrsta->ekstenzija)};
    const vrsta_unosa vu = vrsta == &vrsta_srt ? vrsta_unosa::srt : vrsta_unosa::sub;

    // The read as the window's open does it, with its code-page choice.
    const double t0 = sada();
    // The lists are shared, so they are emptied before the load. The code page is first guessed
    // from the file, then settled from the loaded lines with that guess passed along;
    // --kodna-strana overrides both.
    obrisi_liste();
    const kodna_strana iz_fajla = zadata_ks ? *zadata_ks : prepoznaj_kodnu_stranu_fajla(*ulaz);
    vrsta->ucitaj(*ulaz);
    const lista_linija& linije = kontrole().linije;
    const kodna_strana ks = zadata_ks ? *zadata_ks : prepoznaj_kodnu_stranu_dokumenta(linije, iz_fajla);
    const double t1 = sada();
    provera_dokumenta provera;
    provera.postavi(vu, ks, pod);
    provera.proveri(linije);
    const double t2 = sada();

    long long problema = 0, unosa_sa_problemima = 0;
    std::string izlaz;
    for (std::size_t i = 0; i < provera.broj(); ++i) {
        // One bit per rule. An entry that breaks two rules gives two lines and adds 2 to problema
        // but 1 to unosa_sa_problemima. Printed numbers are positions from 1, so index 6 is shown
        // as 7.
        const std::uint16_t m = provera.problemi(i);
        if (!m)
            continue;
        ++unosa_sa_problemima;
        for (const Topis_pravila& o : pravila) {
            if (!(m & bit(o.p)))
                continue;
            ++problema;
            izlaz += std::to_string(i + 1);
            izlaz += ": ";
            izlaz += o.ime;
            izlaz += ": ";
            izlaz += provera.vrednost(i, o.p);
            izlaz += '\n';
        }
        // Written out in pieces of about 64 KiB, so a long listing does not pile up in memory. The
        // size is tested after a whole entry, and what is left goes out with the summary.
        if (izlaz.size() > (1u << 16)) {
            ispisi_alata(izlaz);
            izlaz.clear();
        }
    }
    izlaz += "unosa: " + std::to_string(provera.broj()) + ", problema: " + std::to_string(problema) +
             ", unosa sa problemima: " + std::to_string(unosa_sa_problemima) + "\n";
    // A failed print throws here, before the repair, so IZLAZ is then not written.
    ispisi_alata(izlaz);

    double t3 = t2, t4 = t2;
    if (popravi_u) {
        // Gaps and overlaps are one repair, which stays on until both rules are switched off. The
        // second choice follows prekratko alone.
        const Tizbor_popravki izbor{pod.ukljuceno_pravilo(pravilo::preklapanje) ||
                                        pod.ukljuceno_pravilo(pravilo::mali_razmak),
                                    pod.ukljuceno_pravilo(pravilo::prekratko)};
        t3 = sada();
        std::vector<Tpopravka> promene;
        // popravi takes the list as const and puts its changes in promene; primeni_popravke
        // carries them out. That has to come before zapamti, which is given a file name and no
        // list.
        const Tpregled_popravki p = popravi(linije, vu, pod, izbor, &promene);
        primeni_popravke(kontrole().linije, promene);
        t4 = sada();
        vrsta->zapamti(*popravi_u);
        ispisi_alata("popravljeno unosa: " + std::to_string(promene.size()) + "\nrazmaci i preklapanja: promenjeno " +
                     std::to_string(p.razmaci.promenjeno) + ", ostavljeno " + std::to_string(p.razmaci.ostavljeno) +
                     "\nprekratko: promenjeno " + std::to_string(p.prekratki.promenjeno) + ", ostavljeno " +
                     std::to_string(p.prekratki.ostavljeno) + "\n");
    }
    if (vreme) {
        char faze[160];
        // n is the length without the closing zero, so the second part begins on that zero and
        // continues the text.
        int n = std::snprintf(faze, sizeof faze, "citanje: %.3f s\nprovera: %.3f s\n", t1 - t0, t2 - t1);
        if (popravi_u)
            std::snprintf(faze + n, sizeof faze - static_cast<std::size_t>(n), "popravke: %.3f s\npisanje: %.3f s\n",
                          t4 - t3, sada() - t4);
        ispisi_alata(faze);
    }
    return problema ? 3 : 0;
}
}  // namespace

// The vector comes without the subcommand's name, which main cuts off, so proveri reads from index
// 0.
int alat_proveri(const std::vector<std::string>& argumenti)
{
    return pokreni_alat(upotreba_proveri, [&] { return proveri(argumenti); });
}
