// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the desktop gets from an install: the menu entry that opens a file,
// the icons in each size the theme looks for, the AppStream description with
// its screenshot; and skripte/zavisnosti for a user who cannot install.
#include "pomoc/fajlovi.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Width and height from a PNG's header; {0, 0} when it is no PNG.
std::pair<unsigned, unsigned> velicina_png(const std::string& bajtovi)
{
    if (bajtovi.size() < 24 || bajtovi.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || bajtovi.compare(12, 4, "IHDR") != 0)
        return {0, 0};
    const auto broj = [&](std::size_t od) {
        unsigned n = 0;
        for (std::size_t i = od; i < od + 4; ++i)
            n = n << 8 | static_cast<unsigned char>(bajtovi[i]);
        return n;
    };
    return {broj(16), broj(20)};
}

// The build's own install rules, run into a private folder.
TEST(Desktop, InstalacijaDajeUlazIkoneIOpis)
{
    const char* build = std::getenv("VELMORA_BUILD");
    ASSERT_NE(build, nullptr);
    privremeni_folder f;
    const std::string komanda = "cmake --install '" + std::string(build) + "' --prefix '" + f.putanja() + "/usr' >'" +
                                f.fajl("log") + "' 2>&1";
    ASSERT_EQ(std::system(komanda.c_str()), 0) << procitaj_bajtove(f.fajl("log"));
    const std::string share = f.putanja() + "/usr/share/";

    EXPECT_TRUE(std::filesystem::exists(f.putanja() + "/usr/bin/velmora"));
    EXPECT_TRUE(std::filesystem::exists(f.putanja() + "/usr/bin/velmora_alat"));
    // man velmora, man velmora_alat, and the licence where Debian looks.
    for (const char* strana : {"velmora.1.gz", "velmora_alat.1.gz"})
        EXPECT_EQ(procitaj_bajtove(share + "man/man1/" + strana).rfind("\x1f\x8b", 0), 0u) << strana;
    EXPECT_NE(procitaj_bajtove(share + "doc/velmora/copyright").find("License: GPL-3.0-or-later"), std::string::npos);
    const std::string ulaz = procitaj_bajtove(share + "applications/velmora.desktop");
    for (const char* red : {"\nExec=velmora %f\n", "\nMimeType=application/x-subrip;text/x-microdvd;\n",
                            "\nIcon=velmora\n", "\nType=Application\n"})
        EXPECT_NE(ulaz.find(red), std::string::npos) << red;

    for (unsigned v : {16u, 22u, 24u, 32u, 48u, 64u, 128u, 256u}) {
        const std::string ikona = share + "icons/hicolor/" + std::to_string(v) + "x" + std::to_string(v) +
                                  "/apps/velmora.png";
        EXPECT_EQ(velicina_png(procitaj_bajtove(ikona)), std::make_pair(v, v)) << ikona;
    }
    EXPECT_NE(procitaj_bajtove(share + "icons/hicolor/scalable/apps/velmora.svg").find("<svg"), std::string::npos);

    // The description names the entry it launches and a screenshot that is
    // in the source tree.
    const std::string opis = procitaj_bajtove(share + "metainfo/rs.velmora.Velmora.metainfo.xml");
    EXPECT_NE(opis.find("<launchable type=\"desktop-id\">velmora.desktop</launchable>"), std::string::npos);
    const std::string slika = "/docs/cirilica.png</image>";
    EXPECT_NE(opis.find(slika), std::string::npos);
    EXPECT_GT(velicina_png(procitaj_bajtove(std::string(VELMORA_IZVOR) + "/docs/cirilica.png")).first, 0u);
}

// Neither root nor able to use sudo: the script says, in both languages,
// what root is to run and which command to run again, and stops, installing
// nothing. Run as nobody when the tests run as root, with a PATH that holds
// no sudo, from a copy the other user can read: the checkout itself may lie
// where only root can reach it (a clone in /root).
TEST(Zavisnosti, BezRootaISudoaKazeKomanduZaSu)
{
    privremeni_folder f;
    ASSERT_EQ(std::system(("chmod 755 '" + f.putanja() + "'").c_str()), 0);
    const std::string alati = f.fajl("alati");
    std::filesystem::create_directory(alati);
    for (const char* alat : {"dpkg-query", "grep", "id", "tr"})
        std::filesystem::create_symlink(std::filesystem::path("/usr/bin") / alat, std::filesystem::path(alati) / alat);
    const std::string skripta = f.fajl("zavisnosti");
    std::filesystem::copy_file(std::string(VELMORA_IZVOR) + "/skripte/zavisnosti", skripta);
    std::filesystem::permissions(skripta, std::filesystem::perms(0755));
    const std::string kao = ::geteuid() == 0 ? "setpriv --reuid=nobody --regid=nogroup --clear-groups " : "";
    const std::string komanda = kao + "env -i PATH='" + alati + "' VELMORA_KOMANDA=skripte/pokreni /bin/bash '" +
                                skripta + "' velmora-nema-ovog-paketa >'" + f.fajl("izlaz") + "' 2>'" +
                                f.fajl("greske") + "'";
    const int r = std::system(komanda.c_str());
    ASSERT_TRUE(WIFEXITED(r));
    EXPECT_EQ(WEXITSTATUS(r), 1);
    EXPECT_EQ(procitaj_bajtove(f.fajl("izlaz")), "");
    const std::string greske = procitaj_bajtove(f.fajl("greske"));
    // The packages the build needs may be missing too: they come first.
    EXPECT_EQ(greske.rfind("Nedostaju paketi: ", 0), 0u) << greske;
    EXPECT_NE(greske.find(" velmora-nema-ovog-paketa\n"), std::string::npos) << greske;
    EXPECT_NE(greske.find("\n    su -c 'apt-get update && apt-get install -y --no-install-recommends "),
              std::string::npos)
        << greske;
    EXPECT_NE(greske.find(" velmora-nema-ovog-paketa'\n"), std::string::npos) << greske;
    EXPECT_NE(greske.find("\na zatim ponovo pokrenite skripte/pokreni.\n"), std::string::npos) << greske;
    EXPECT_NE(greske.find("\nMissing packages: "), std::string::npos) << greske;
    EXPECT_NE(greske.find("\nthen run skripte/pokreni again.\n"), std::string::npos) << greske;
}

}  // namespace
