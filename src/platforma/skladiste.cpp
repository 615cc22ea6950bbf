#include "platforma/skladiste.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

void skladiste_linija::isprazni()
{
    // Small buffers are emptied and refilled once per entry: keep their
    // memory. Big ones (a whole file) give it back.
    std::string().swap(arena_);
    dodatak_.clear();
    if (dodatak_.capacity() > (1u << 16))
        std::string().swap(dodatak_);
    refs_.clear();
    if (refs_.capacity() > 4096)
        std::vector<ref>().swap(refs_);
    glava_ = 0;
    zivo_ = 0;
}

void skladiste_linija::rezervisi(std::size_t linija, std::size_t bajtova)
{
    refs_.reserve(refs_.size() + linija);
    dodatak_.reserve(dodatak_.size() + bajtova);
}

skladiste_linija::ref skladiste_linija::upisi(std::string_view s)
{
    if (s.size() > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("linija preko 4 GiB");
    ref r{dodatak_.size() | u_dodatku, static_cast<std::uint32_t>(s.size())};
    const char* a = dodatak_.data();
    if (!s.empty() && s.data() >= a && s.data() < a + dodatak_.size()) {
        // The text lies in our own additions, which may move while they grow.
        std::size_t od = static_cast<std::size_t>(s.data() - a);
        dodatak_.reserve(dodatak_.size() + s.size());
        dodatak_.append(dodatak_, od, s.size());
    } else {
        dodatak_.append(s);
    }
    zivo_ += s.size();
    return r;
}

void skladiste_linija::dodaj(std::string_view s)
{
    refs_.push_back(upisi(s));
}

void skladiste_linija::umetni(std::size_t i, std::string_view s)
{
    ref r = upisi(s);
    if (i == 0 && glava_ > 0) {
        refs_[--glava_] = r;
        return;
    }
    refs_.insert(refs_.begin() + static_cast<std::ptrdiff_t>(glava_ + i), r);
}

void skladiste_linija::obrisi(std::size_t i)
{
    zivo_ -= refs_[glava_ + i].duz;
    if (i == 0) {
        ++glava_;
        if (glava_ == refs_.size()) {
            refs_.clear();
            arena_.clear();
            dodatak_.clear();
            glava_ = 0;
            zivo_ = 0;
        } else if (glava_ >= 4096 && glava_ * 2 >= refs_.size()) {
            // A list used as a queue drops its dead front now and then.
            refs_.erase(refs_.begin(), refs_.begin() + static_cast<std::ptrdiff_t>(glava_));
            glava_ = 0;
        }
        // Reading a buffer from its front frees nothing early: rewriting the
        // rest would only copy what is about to be read and dropped.
        return;
    } else if (glava_ + i + 1 == refs_.size()) {
        refs_.pop_back();
    } else {
        refs_.erase(refs_.begin() + static_cast<std::ptrdiff_t>(glava_ + i));
    }
    mozda_sazmi();
}

void skladiste_linija::zameni(std::size_t i, std::string_view s)
{
    ref r = upisi(s);
    zivo_ -= refs_[glava_ + i].duz;
    refs_[glava_ + i] = r;
    mozda_sazmi();
}

// Replaced and deleted lines leave dead bytes behind; once they outweigh the
// live ones everything is rewritten into one block, which keeps every change
// amortised O(1).
void skladiste_linija::mozda_sazmi()
{
    std::size_t ukupno = arena_.size() + dodatak_.size();
    if (ukupno < (1u << 20) || ukupno / 2 < zivo_)
        return;
    std::string nova;
    nova.reserve(zivo_);
    std::vector<ref> novi;
    novi.reserve(broj());
    for (std::size_t k = 0; k < broj(); ++k) {
        std::string_view l = linija(k);
        novi.push_back(ref{nova.size() | u_dodatku, static_cast<std::uint32_t>(l.size())});
        nova.append(l);
    }
    std::string().swap(arena_);
    dodatak_ = std::move(nova);
    refs_ = std::move(novi);
    glava_ = 0;
}

void skladiste_linija::ucitaj_bajtove(std::string&& sadrzaj)
{
    isprazni();
    std::size_t kraj = sadrzaj.size();
    if (const void* nul = std::memchr(sadrzaj.data(), '\0', sadrzaj.size()))
        kraj = static_cast<std::size_t>(static_cast<const char*>(nul) - sadrzaj.data());
    sadrzaj.resize(kraj);
    arena_ = std::move(sadrzaj);
    const char* p = arena_.data();
    // The next CR and the next LF are found with memchr, each only again
    // once passed: splitting runs at the speed of a plain scan.
    auto sledeci = [&](char c, std::size_t od) {
        const void* n = od < kraj ? std::memchr(p + od, c, kraj - od) : nullptr;
        return n ? static_cast<std::size_t>(static_cast<const char*>(n) - p) : kraj;
    };
    std::size_t cr = sledeci('\r', 0), lf = sledeci('\n', 0);
    std::size_t i = 0;
    while (i < kraj) {
        std::size_t poc = i;
        if (cr < i)
            cr = sledeci('\r', i);
        if (lf < i)
            lf = sledeci('\n', i);
        i = std::min(cr, lf);
        if (i - poc > std::numeric_limits<std::uint32_t>::max())
            throw std::length_error("linija preko 4 GiB");
        refs_.push_back(ref{poc, static_cast<std::uint32_t>(i - poc)});
        zivo_ += i - poc;
        if (i < kraj) {
            if (p[i] == '\r' && i + 1 < kraj && p[i + 1] == '\n')
                ++i;
            ++i;
        }
    }
}

std::string skladiste_linija::spojeno_crlf() const
{
    std::string s;
    s.reserve(zivo_ + 2 * broj());
    for (std::size_t k = 0; k < broj(); ++k) {
        s.append(linija(k));
        s += "\r\n";
    }
    return s;
}
