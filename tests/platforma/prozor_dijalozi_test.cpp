// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The Qt widget layer: the file dialogs.
#include "pomoc/vidzeti_test.h"

namespace {

// ---- file dialogs ----------------------------------------------------------

TEST(Dijalozi, FilterUQtOblik)
{
    EXPECT_EQ(u_qt_filtere("Svi (Sub,Srt)|*.sub;*.srt|SUB|*.sub|SRT|*.srt|Svi fajlovi|*.*"),
              (QStringList{"Svi (Sub,Srt) (*.sub *.srt)", "SUB (*.sub)", "SRT (*.srt)", "Svi fajlovi (*)"}));
    EXPECT_EQ(u_qt_filtere("SRT|*.srt"), QStringList{"SRT (*.srt)"});
    EXPECT_TRUE(u_qt_filtere("").isEmpty());
    EXPECT_EQ(u_qt_filtere("SUB|*.sub|bez obrasca"), QStringList{"SUB (*.sub)"});
}

TEST_F(VidzetiTest, PresretacDijalogaIZatvaranje)
{
    dijalog_otvaranja o;
    o.filter = "Svi (Sub,Srt)|*.sub;*.srt|SUB|*.sub|SRT|*.srt|Svi fajlovi|*.*";
    std::vector<std::string> dogadjaji;
    o.na_promenu_foldera = [&] { dogadjaji.push_back("folder"); };
    o.na_zatvaranje = [&] { dogadjaji.push_back("zatvoren " + std::to_string(o.indeks_filtera) + " " + o.ime_fajla); };
    dijalog_otvaranja::postavi_presretac([](dijalog_otvaranja& d) {
        d.na_promenu_foldera();
        d.indeks_filtera = 3;
        d.ime_fajla = "/tmp/a.srt";
        return true;
    });
    EXPECT_TRUE(o.izvrsi());
    dijalog_otvaranja::postavi_presretac([](dijalog_otvaranja& d) {
        d.indeks_filtera = 2;
        return false;
    });
    EXPECT_FALSE(o.izvrsi());
    dijalog_otvaranja::postavi_presretac(nullptr);
    EXPECT_EQ(dogadjaji, (std::vector<std::string>{"folder", "zatvoren 3 /tmp/a.srt", "zatvoren 2 /tmp/a.srt"}));

    dijalog_pamcenja z;
    z.na_zatvaranje = [&] { dogadjaji.push_back("pamcenje"); };
    dijalog_pamcenja::postavi_presretac([](dijalog_pamcenja& d) {
        d.ime_fajla = "b.sub";
        return true;
    });
    EXPECT_TRUE(z.izvrsi());
    dijalog_pamcenja::postavi_presretac(nullptr);
    EXPECT_EQ(z.ime_fajla, "b.sub");
    EXPECT_EQ(dogadjaji.back(), "pamcenje");
}

TEST_F(VidzetiTest, PraviDijalogPratiFolderIFilterIPriOdustajanju)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    ASSERT_TRUE(QDir(tmp.path()).mkdir(QStringLiteral("pod")));
    const QString staro = QDir::currentPath();
    dijalog_otvaranja o;
    o.filter = "Svi (Sub,Srt)|*.sub;*.srt|SUB|*.sub|SRT|*.srt|Svi fajlovi|*.*";
    o.indeks_filtera = 2;
    o.pocetni_folder = ime_u_bajtove(tmp.path());
    o.ime_fajla = "ostaje";
    int folderi = 0;
    int zatvaranja = 0;
    QStringList videni_filteri;
    QString izabran_pri_otvaranju;
    o.na_promenu_foldera = [&] { ++folderi; };
    o.na_zatvaranje = [&] { ++zatvaranja; };
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        videni_filteri = d->nameFilters();
        izabran_pri_otvaranju = d->selectedNameFilter();
        EXPECT_EQ(d->fileMode(), QFileDialog::ExistingFile);
        EXPECT_TRUE(d->testOption(QFileDialog::DontUseNativeDialog));
        emit d->directoryEntered(tmp.path() + QStringLiteral("/pod"));
        d->selectNameFilter(d->nameFilters().at(2));
        d->reject();
    });
    EXPECT_FALSE(o.izvrsi());
    const QString tekuci = QDir::currentPath();
    QDir::setCurrent(staro);
    EXPECT_EQ(videni_filteri.size(), 4);
    EXPECT_EQ(izabran_pri_otvaranju, QStringLiteral("SUB (*.sub)"));
    EXPECT_EQ(folderi, 1);
    EXPECT_EQ(QDir(tekuci).canonicalPath(), QDir(tmp.path() + QStringLiteral("/pod")).canonicalPath());
    EXPECT_EQ(zatvaranja, 1);
    EXPECT_EQ(o.indeks_filtera, 3);
    EXPECT_EQ(o.ime_fajla, "ostaje");
}

// Every way of moving the dialog to another folder runs the folder change
// once, with the current directory already there; what changes nothing
// (the same folder again) runs nothing.
TEST_F(VidzetiTest, PraviDijalogJavljaSvakuPromenuFoldera)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString koren = QDir(tmp.path()).canonicalPath();
    for (const char* f : {"a", "a/b", "c"})
        ASSERT_TRUE(QDir(koren).mkpath(QString::fromLatin1(f)));
    const QString staro = QDir::currentPath();
    dijalog_otvaranja o;
    o.filter = "Svi fajlovi|*.*";
    o.pocetni_folder = ime_u_bajtove(koren);
    QStringList videni;  // the current directory at each change
    o.na_promenu_foldera = [&] { videni << QDir::current().canonicalPath().mid(koren.size()); };
    QStringList ocekivani;
    QFileDialog* d = nullptr;
    // Each way in turn; a failed step still closes the dialog.
    const auto koraci = [&] {
        auto* ime = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        auto* gore = d->findChild<QToolButton*>(QStringLiteral("toParentButton"));
        auto* nazad = d->findChild<QToolButton*>(QStringLiteral("backButton"));
        auto* napred = d->findChild<QToolButton*>(QStringLiteral("forwardButton"));
        auto* spisak_fajlova = d->findChild<QListView*>(QStringLiteral("listView"));
        auto* strana = d->findChild<QListView*>(QStringLiteral("sidebar"));
        ASSERT_TRUE(ime && gore && nazad && napred && spisak_fajlova && strana);
        // Typing goes to the name field of the active dialog, as a user's does.
        ASSERT_TRUE(QTest::qWaitForWindowActive(d));

        // A path typed into the name field, then Enter.
        const auto upisi = [&](const QString& put) {
            ime->setFocus();
            ime->setText(put);
            QTest::keyClick(ime, Qt::Key_Return);
        };
        upisi(koren + QStringLiteral("/a"));
        ocekivani << QStringLiteral("/a");
        upisi(koren + QStringLiteral("/a/b"));
        ocekivani << QStringLiteral("/a/b");
        gore->click();
        ocekivani << QStringLiteral("/a");
        nazad->click();
        ocekivani << QStringLiteral("/a/b");
        napred->click();
        ocekivani << QStringLiteral("/a");
        upisi(koren + QStringLiteral("/a"));  // the folder it shows: no change
        gore->click();
        ocekivani << QString();

        // A double click on a folder of the list, once the model has read it.
        QModelIndex c;
        for (int i = 0; i < 200 && !c.isValid(); ++i) {
            QTest::qWait(10);
            const QAbstractItemModel* m = spisak_fajlova->model();
            for (int r = 0; r < m->rowCount(spisak_fajlova->rootIndex()); ++r)
                if (m->index(r, 0, spisak_fajlova->rootIndex()).data().toString() == QStringLiteral("c"))
                    c = m->index(r, 0, spisak_fajlova->rootIndex());
        }
        ASSERT_TRUE(c.isValid());
        spisak_fajlova->scrollTo(c);
        const QPoint tacka = spisak_fajlova->visualRect(c).center();
        QTest::mouseClick(spisak_fajlova->viewport(), Qt::LeftButton, {}, tacka);
        QTest::mouseDClick(spisak_fajlova->viewport(), Qt::LeftButton, {}, tacka);
        ocekivani << QStringLiteral("/c");

        // A place of the side bar. The dialog keeps its places for its next
        // runs: Qt's own ones (the computer, the home folder) go back.
        d->setSidebarUrls({QUrl::fromLocalFile(koren + QStringLiteral("/a/b"))});
        const QModelIndex mesto = strana->model()->index(0, 0);
        QTest::mouseClick(strana->viewport(), Qt::LeftButton, {}, strana->visualRect(mesto).center());
        d->setSidebarUrls({QUrl(QStringLiteral("file:")), QUrl::fromLocalFile(QDir::homePath())});
        ocekivani << QStringLiteral("/a/b");
    };
    QTimer::singleShot(0, [&] {
        d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        koraci();
        d->reject();
    });
    EXPECT_FALSE(o.izvrsi());
    QDir::setCurrent(staro);
    EXPECT_EQ(videni.join(QLatin1Char(' ')).toStdString(), ocekivani.join(QLatin1Char(' ')).toStdString());
}

TEST_F(VidzetiTest, PraviDijalogPamcenjaDodajeEkstenzijuIPita)
{
    dijalog_pamcenja z;
    z.filter = "SUB|*.sub";
    z.podrazumevana_ekstenzija = "*.sub";
    QString nastavak;
    bool pita = false;
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        nastavak = d->defaultSuffix();
        pita = !d->testOption(QFileDialog::DontConfirmOverwrite);
        EXPECT_EQ(d->acceptMode(), QFileDialog::AcceptSave);
        d->reject();
    });
    EXPECT_FALSE(z.izvrsi());
    EXPECT_EQ(nastavak, QStringLiteral("sub"));
    EXPECT_TRUE(pita);
}

// Qt shows a name that is no UTF-8 with U+FFFD in it and gives back other
// bytes. The name the dialog was given, taken as it stands, keeps its own
// bytes; another such name would be a file the user did not mean, and is
// refused.
TEST_F(VidzetiTest, PraviDijalogCuvaBajtoveImenaKojeQtNeNosi)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const std::string folder = ime_u_bajtove(QDir(tmp.path()).canonicalPath());
    const std::string dato = folder + "/\xE8\x9A.sub";
    const QString staro = QDir::currentPath();
    for (bool isto : {true, false}) {
        dijalog_pamcenja z;
        z.filter = "SUB|*.sub";
        z.podrazumevana_ekstenzija = "*.sub";
        z.pocetni_folder = folder;
        z.ime_fajla = dato;
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            if (!isto)
                d->selectFile(QStringLiteral("drugi\uFFFD.sub"));
            static_cast<QDialog*>(d)->accept();  // through the dialog's own checks
        });
        if (isto) {
            EXPECT_TRUE(z.izvrsi());
            EXPECT_EQ(z.ime_fajla, dato);
        } else {
            try {
                z.izvrsi();
                ADD_FAILURE() << "prihvaceno: " << z.ime_fajla;
            } catch (const greska_fajla& g) {
                EXPECT_EQ(std::string(g.what()), "Cannot create file " + folder + "/drugi\xEF\xBF\xBD.sub");
            }
        }
    }
    QDir::setCurrent(staro);
}

}  // namespace
