// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "talas/talas.h"

#include "talas/kes_talasa.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <sys/stat.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Segments start on the coarsest bucket, so that no bucket of any level
// takes samples from two workers.
constexpr long long komad_ms = talas::ms_nivoa(talas::broj_nivoa - 1);
// A worker starts this much before its segment, so that its decoder has
// settled (priming, overlap of transform blocks) where its buckets begin.
constexpr long long predtok_ms = 500;

// Gives -1 when the file cannot be looked up. In radi a file that vanished during the build
// therefore compares as smaller than at the start.
long long velicina_fajla(const std::string& put)
{
    struct stat st {};
    return ::stat(put.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : -1;
}

// Rounds toward minus infinity where C++ rounds toward zero. Sample -1 at 48000 Hz must fall in
// bucket -1; plain division would put it in bucket 0 with the real start of the track.
long long deli_nadole(long long a, long long b)
{
    const long long q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// The library calls take the address of the pointer and set it to null; here that is the deleter's
// own copy. Closing also frees the context.
struct zatvori_format {
    void operator()(AVFormatContext* f) const { avformat_close_input(&f); }
};
struct zatvori_kodek {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct zatvori_swr {
    void operator()(SwrContext* s) const { swr_free(&s); }
};
using format_ptr = std::unique_ptr<AVFormatContext, zatvori_format>;
using kodek_ptr = std::unique_ptr<AVCodecContext, zatvori_kodek>;
using swr_ptr = std::unique_ptr<SwrContext, zatvori_swr>;

// FFmpeg calls this during blocking input and gives up when it returns 1, so a cancelled build
// does not wait for a slow file. A null pointer means no cancelling.
int prekini(void* o)
{
    return o && static_cast<const std::atomic<bool>*>(o)->load(std::memory_order_relaxed) ? 1 : 0;
}

}  // namespace

// The file opened for the chosen stream with its decoder; the other
// streams are discarded by the demuxer, so a video costs only its reads.
struct citac_talasa {
    format_ptr format;
    kodek_ptr kodek;
    swr_ptr swr;
    int tok = -1;
    std::string greska;

    // Opens the file, settles the stream number in tok and opens its decoder. On false, greska
    // holds the text for the user. The flag behind otkazano must outlive this reader, because the
    // format context keeps its address and polls it during later reads too.
    bool otvori(const std::string& put, int trazeni, const std::atomic<bool>* otkazano)
    {
        // A damaged stream would fill the terminal with the decoder's
        // notes; the user gets one message instead.
        static std::once_flag tiho;
        // Workers open their readers at the same time, hence call_once. The level is a setting of
        // the whole process.
        std::call_once(tiho, [] { av_log_set_level(AV_LOG_QUIET); });
        AVFormatContext* f = avformat_alloc_context();
        if (!f) {
            greska = "Nema dovoljno memorije za talas.";
            return false;
        }
        f->interrupt_callback.callback = &prekini;
        f->interrupt_callback.opaque = const_cast<std::atomic<bool>*>(otkazano);
        // On failure this call frees the context it was given, so format takes ownership only
        // after success; taking it earlier would free it twice.
        if (avformat_open_input(&f, put.c_str(), nullptr, nullptr) < 0) {
            greska = "Fajl '" + put + "' ne moze da se procita kao zvuk ili video.";
            return false;
        }
        format.reset(f);
        if (avformat_find_stream_info(f, nullptr) < 0) {
            greska = "Fajl '" + put + "' ne moze da se procita kao zvuk ili video.";
            return false;
        }
        // The library's choice matters here as a negative result when there is no audio. When
        // there is some, the loop replaces it with the lowest audio index, so -1 gives the same
        // stream as the first line of the menu.
        if (trazeni < 0) {
            tok = av_find_best_stream(f, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
            // The first audio stream, as the menu lists them.
            for (unsigned i = 0; i < f->nb_streams; ++i)
                if (f->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO) {
                    tok = static_cast<int>(i);
                    break;
                }
            if (tok < 0) {
                greska = "Fajl nema zvucni zapis.";
                return false;
            }
        } else {
            // The number counts the streams of every kind in the file, as zvucni_tokovi reports
            // them, so it may point at a video stream and the type has to be checked too.
            if (trazeni >= static_cast<int>(f->nb_streams) ||
                f->streams[trazeni]->codecpar->codec_type != AVMEDIA_TYPE_AUDIO) {
                greska = "Fajl nema zvucni zapis broj " + std::to_string(trazeni) + ".";
                return false;
            }
            tok = trazeni;
        }
        for (unsigned i = 0; i < f->nb_streams; ++i)
            f->streams[i]->discard = static_cast<int>(i) == tok ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
        const AVCodecParameters* par = f->streams[tok]->codecpar;
        const AVCodec* k = avcodec_find_decoder(par->codec_id);
        if (!k) {
            greska = std::string("Zvucni zapis u formatu ") + avcodec_get_name(par->codec_id) +
                     " ne moze da se dekodira.";
            return false;
        }
        kodek.reset(avcodec_alloc_context3(k));
        if (!kodek || avcodec_parameters_to_context(kodek.get(), par) < 0) {
            greska = "Nema dovoljno memorije za talas.";
            return false;
        }
        // One thread per decoder: the workers are the parallelism.
        kodek->thread_count = 1;
        // Gives the decoder the unit of the packets' timestamps, which it needs when it works out
        // times for frames itself.
        kodek->pkt_timebase = f->streams[tok]->time_base;
        if (avcodec_open2(kodek.get(), k, nullptr) < 0) {
            greska = std::string("Zvucni zapis u formatu ") + avcodec_get_name(par->codec_id) +
                     " ne moze da se dekodira.";
            return false;
        }
        return true;
    }

    AVStream* strim() const { return format->streams[tok]; }

    // The start of the file's time line: the player counts from here.
    long long pocetak_us() const
    {
        // A container without a start time counts from 0.
        return format->start_time == AV_NOPTS_VALUE ? 0 : static_cast<long long>(format->start_time);
    }

    // The position where the stream ends on the file's time line, which is not the same as its
    // length. A stream of 60000 ms that starts at 500 ms in a file starting at 200 ms gives 60300.
    // The container's own duration is the fallback, and 0 means unknown.
    long long trajanje_ms() const
    {
        const AVStream* s = strim();
        if (s->duration != AV_NOPTS_VALUE && s->duration > 0) {
            long long d = av_rescale_q(s->duration, s->time_base, AVRational{1, 1000});
            if (s->start_time != AV_NOPTS_VALUE)
                d += av_rescale_q(s->start_time, s->time_base, AVRational{1, 1000}) - pocetak_us() / 1000;
            return std::max(0LL, d);
        }
        // The container's duration is in microseconds, unlike the stream's, which is in the
        // stream's time base.
        if (format->duration != AV_NOPTS_VALUE && format->duration > 0)
            return format->duration / 1000;
        return 0;
    }
};

namespace {

// Mixes a decoded frame to mono floats. Planar and interleaved floats and
// 16-bit samples are read as they are; every other format goes through
// the resampler to planar floats first, at the same rate.
class mikser {
public:
    // The result points into mono_ and holds until the next call. Channels are averaged, so the
    // mix stays in the range of its inputs.
    const float* mesaj(AVFrame* fr, citac_talasa& c)
    {
        const int n = fr->nb_samples;
        const int kanala = std::max(1, fr->ch_layout.nb_channels);
        mono_.resize(static_cast<std::size_t>(n));
        float* m = mono_.data();
        const float deo = 1.0f / static_cast<float>(kanala);
        switch (fr->format) {
        case AV_SAMPLE_FMT_FLTP:
            // extended_data lists the planes of all channels, also when there are more than the
            // fixed data array of a frame can hold.
            mesaj_planarno(reinterpret_cast<const float* const*>(fr->extended_data), kanala, n, deo, m);
            break;
        case AV_SAMPLE_FMT_FLT: {
            const float* p = reinterpret_cast<const float*>(fr->extended_data[0]);
            for (int i = 0; i < n; ++i) {
                float s = 0;
                for (int k = 0; k < kanala; ++k)
                    s += p[i * kanala + k];
                m[i] = s * deo;
            }
            break;
        }
        case AV_SAMPLE_FMT_S16: {
            const std::int16_t* p = reinterpret_cast<const std::int16_t*>(fr->extended_data[0]);
            // Averaging and scaling to -1..1 are done in one factor: stereo samples 16384 and 0
            // sum to 16384, and divided by 65536 give 0.25.
            const float d = deo / 32768.0f;
            for (int i = 0; i < n; ++i) {
                int s = 0;
                for (int k = 0; k < kanala; ++k)
                    s += p[i * kanala + k];
                m[i] = static_cast<float>(s) * d;
            }
            break;
        }
        default:
            // A frame that cannot be converted becomes silence of the same length, so the samples
            // after it keep their place in time.
            if (!preko_resamplera(fr, c, kanala, n, deo, m))
                std::fill(m, m + n, 0.0f);
        }
        return m;
    }

private:
    static void mesaj_planarno(const float* const* kanali, int kanala, int n, float deo, float* m)
    {
        std::copy(kanali[0], kanali[0] + n, m);
        for (int k = 1; k < kanala; ++k) {
            const float* p = kanali[k];
            for (int i = 0; i < n; ++i)
                m[i] += p[i];
        }
        if (kanala > 1)
            for (int i = 0; i < n; ++i)
                m[i] *= deo;
    }

    bool preko_resamplera(AVFrame* fr, citac_talasa& c, int kanala, int n, float deo, float* m)
    {
        // The resampler is kept between frames and made anew when the sample format or the number
        // of channels changes within the stream.
        if (!c.swr || fr->format != format_ || kanala != kanala_) {
            SwrContext* s = nullptr;
            if (swr_alloc_set_opts2(&s, &fr->ch_layout, AV_SAMPLE_FMT_FLTP, fr->sample_rate, &fr->ch_layout,
                                    static_cast<AVSampleFormat>(fr->format), fr->sample_rate, 0, nullptr) < 0 ||
                swr_init(s) < 0) {
                swr_free(&s);
                return false;
            }
            c.swr.reset(s);
            format_ = fr->format;
            kanala_ = kanala;
        }
        // One block holds the channels one after another, channel k starting at k * n. The
        // pointers into it are taken after the resize, which may move it.
        planarno_.resize(static_cast<std::size_t>(n) * static_cast<std::size_t>(kanala));
        std::vector<std::uint8_t*> izlazi(static_cast<std::size_t>(kanala));
        for (int k = 0; k < kanala; ++k)
            izlazi[static_cast<std::size_t>(k)] = reinterpret_cast<std::uint8_t*>(planarno_.data() +
                                                                                  static_cast<std::size_t>(k) * n);
        const int dobijeno = swr_convert(c.swr.get(), izlazi.data(), n,
                                         const_cast<const std::uint8_t**>(fr->extended_data), n);
        // With equal rates on both sides n samples in give n out. Another count would leave part
        // of planarno_ with old values, so it counts as failure.
        if (dobijeno != n)
            return false;
        std::vector<const float*> kanali(static_cast<std::size_t>(kanala));
        for (int k = 0; k < kanala; ++k)
            kanali[static_cast<std::size_t>(k)] = planarno_.data() + static_cast<std::size_t>(k) * n;
        mesaj_planarno(kanali.data(), kanala, n, deo, m);
        return true;
    }

    std::vector<float> mono_;
    std::vector<float> planarno_;
    int format_ = -1;
    int kanala_ = 0;
};

// The lowest and highest of a[i] (+ b[i]) over n samples: the hot loop of a
// build, four samples at a time.
void raspon(const float* a, const float* b, int n, float& lo, float& hi)
{
    int i = 0;
#if defined(__SSE2__)
    if (n >= 4) {
        __m128 vlo = _mm_set1_ps(lo), vhi = _mm_set1_ps(hi);
        for (; i + 4 <= n; i += 4) {
            // Unaligned loads, because a bucket can begin at any sample of the frame.
            __m128 v = _mm_loadu_ps(a + i);
            if (b)
                v = _mm_add_ps(v, _mm_loadu_ps(b + i));
            vlo = _mm_min_ps(vlo, v);
            vhi = _mm_max_ps(vhi, v);
        }
        alignas(16) float l[4], h[4];
        _mm_store_ps(l, vlo);
        _mm_store_ps(h, vhi);
        lo = std::min(std::min(l[0], l[1]), std::min(l[2], l[3]));
        hi = std::max(std::max(h[0], h[1]), std::max(h[2], h[3]));
    }
#endif
    // Takes the last samples when n is not a multiple of four, or the whole run where SSE2 is not
    // available.
    for (; i < n; ++i) {
        const float v = b ? a[i] + b[i] : a[i];
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
}

// Rounds to the nearest step and maps -1..1 to -32767..32767, so the negative of a result also
// fits 16 bits. For example 0.5 becomes 16383.5 and then 16384. Louder input is cut at the ends.
std::int16_t u_16(float v)
{
    const float s = std::clamp(v, -1.0f, 1.0f) * 32767.0f;
    return static_cast<std::int16_t>(s + (s >= 0 ? 0.5f : -0.5f));
}

}  // namespace

long long talas::memorija() const
{
    long long b = 0;
    // Counts capacity, the memory really held, which can be more than the buckets in use.
    for (const auto& n : nivoi)
        b += static_cast<long long>(n.capacity() * sizeof(par_talasa));
    return b;
}

// Rebuilds the coarser levels over the level 0 buckets [od, do_). At each level the range is
// rounded outward, so a coarse bucket touched in part is computed again from its full content. If
// faktor were 4, buckets 5 to 9 would become 1 and 2 one level up. With (0, 0) the levels get
// their sizes and no bucket is computed. During a build the caller holds mutex_.
void talas::izgradi_nivoe(long long od, long long do_)
{
    for (int n = 1; n < broj_nivoa; ++n) {
        const std::vector<par_talasa>& dole = nivoi[n - 1];
        std::vector<par_talasa>& gore = nivoi[n];
        // Rounded up, so a last coarse bucket may stand for fewer than faktor finer ones.
        const long long vel = (static_cast<long long>(dole.size()) + faktor - 1) / faktor;
        if (static_cast<long long>(gore.size()) < vel)
            gore.resize(static_cast<std::size_t>(vel));
        od /= faktor;
        // The end is also cut to the level's size, which keeps the first read of the finer level
        // below in range.
        do_ = std::min(vel, (do_ + faktor - 1) / faktor);
        const long long dno = static_cast<long long>(dole.size());
        for (long long j = od; j < do_; ++j) {
            const long long a = j * faktor;
            const long long b = std::min(dno, a + faktor);
            par_talasa p = dole[static_cast<std::size_t>(a)];
            for (long long i = a + 1; i < b; ++i) {
                p.min = std::min(p.min, dole[static_cast<std::size_t>(i)].min);
                p.max = std::max(p.max, dole[static_cast<std::size_t>(i)].max);
            }
            gore[static_cast<std::size_t>(j)] = p;
        }
    }
}

// Reads the stream list without opening a decoder. A failure is told in greska, with the list left
// empty.
zvuk_fajla zvucni_tokovi(const std::string& put)
{
    zvuk_fajla z;
    AVFormatContext* f = nullptr;
    if (avformat_open_input(&f, put.c_str(), nullptr, nullptr) < 0) {
        z.greska = "Fajl '" + put + "' ne moze da se procita kao zvuk ili video.";
        return z;
    }
    // From here on the context is closed on every return.
    format_ptr vlasnik(f);
    if (avformat_find_stream_info(f, nullptr) < 0) {
        z.greska = "Fajl '" + put + "' ne moze da se procita kao zvuk ili video.";
        return z;
    }
    for (unsigned i = 0; i < f->nb_streams; ++i) {
        const AVStream* s = f->streams[i];
        const AVCodecParameters* p = s->codecpar;
        // A cover picture is stored as a video stream with this flag, so music with cover art does
        // not count as having a picture.
        if (p->codec_type == AVMEDIA_TYPE_VIDEO && !(s->disposition & AV_DISPOSITION_ATTACHED_PIC))
            z.ima_sliku = true;
        if (p->codec_type != AVMEDIA_TYPE_AUDIO)
            continue;
        std::string opis = std::to_string(i) + ": " + avcodec_get_name(p->codec_id) + ", " +
                           std::to_string(p->ch_layout.nb_channels) + " kan., " + std::to_string(p->sample_rate) +
                           " Hz";
        if (const AVDictionaryEntry* j = av_dict_get(s->metadata, "language", nullptr, 0))
            opis += std::string(", ") + j->value;
        // The index is the stream's number in the file, the one that citac_talasa::otvori accepts.
        z.tokovi.push_back({static_cast<int>(i), opis});
    }
    return z;
}

gradnja_talasa::gradnja_talasa(std::string put, opcije_talasa o) : put_(std::move(put)), opcije_(std::move(o))
{

    // Started in the body, where the members are already constructed, because vodi uses them at
    // once from the other thread.
    vodja_ = std::thread([this] { vodi(); });
}

gradnja_talasa::~gradnja_talasa()
{
    // Cancelling first keeps the wait short. The wait itself is required: the threads use this
    // object, and destroying a joinable std::thread ends the program.
    otkazi();
    cekaj();
}

void gradnja_talasa::otkazi()
{
    // Relaxed order is enough, as the flag publishes no other data.
    otkazano_.store(true, std::memory_order_relaxed);
}

void gradnja_talasa::cekaj()
{
    // The test lets this be called more than once; uzmi and the destructor both do.
    if (vodja_.joinable())
        vodja_.join();
}

double gradnja_talasa::napredak() const
{
    // Pairs with the release store in vodi, which comes after uradjeno_ is allocated and zeroed. A
    // total above 0 therefore means the counters can be read.
    const long long ukupno = ukupno_ms_.load(std::memory_order_acquire);
    if (stanje_gradnje() == stanje::gotova)
        return 1.0;
    if (ukupno <= 0 || !uradjeno_)
        return 0.0;
    long long u = 0;
    for (int r = 0; r < niti(); ++r)
        u += uradjeno_[static_cast<std::size_t>(r)].load(std::memory_order_relaxed);
    // A header that gives too short a length would take the sum above the total, hence the clamp.
    return std::clamp(static_cast<double>(u) / static_cast<double>(ukupno), 0.0, 1.0);
}

std::string gradnja_talasa::poruka() const
{
    std::lock_guard<std::mutex> z(mutex_);
    return poruka_;
}

// Waits for the end and moves the waveform out, so it is meant to be taken once; a second call
// would find what the move left.
talas gradnja_talasa::uzmi()
{
    cekaj();
    std::lock_guard<std::mutex> z(mutex_);
    return std::move(talas_);
}

void gradnja_talasa::javi_gresku(const std::string& p)
{
    std::lock_guard<std::mutex> z(mutex_);
    // The first message stays. An empty text, as given for a cancelled open, leaves no message.
    if (poruka_.empty())
        poruka_ = p;
}

// Runs on the build's own thread: tries the cache, else opens the file, splits the track into
// segments, works on the first one itself and judges the result once the others have joined. The
// state is stored after the data it speaks of.
void gradnja_talasa::vodi()
{
    // Taken before the file is opened; the workers compare the size with it when they reach the
    // end of a part.
    velicina_ = velicina_fajla(put_);
    kljuc_kesa kljuc;
    const bool kes = !opcije_.folder_kesa.empty();
    if (kes) {
        kljuc = kljuc_fajla(put_, opcije_.tok);
        if (auto t = procitaj_kes(opcije_.folder_kesa, kljuc)) {
            {
                std::lock_guard<std::mutex> z(mutex_);
                talas_ = std::move(*t);
            }
            iz_kesa_.store(true, std::memory_order_release);
            stanje_.store(stanje::gotova, std::memory_order_release);
            return;
        }
    }

    citac_talasa c;
    if (!c.otvori(put_, opcije_.tok, &otkazano_)) {
        javi_gresku(otkazano_ ? std::string() : c.greska);
        stanje_.store(otkazano_ ? stanje::otkazana : stanje::greska, std::memory_order_release);
        return;
    }
    // The settled stream number is what the workers open, so they do not have to choose for
    // themselves when -1 was asked for.
    tok_.store(c.tok, std::memory_order_release);
    const long long trajanje = c.trajanje_ms();
    // By default at most four workers. hardware_concurrency may return 0 when the number is
    // unknown, hence the lower bound of 1.
    int n = opcije_.niti > 0 ? opcije_.niti
                             : std::min(4, static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
    // Segments shorter than a few seconds cost more in the early start
    // than they save; a track of unknown length has one worker.
    n = static_cast<int>(std::clamp<long long>(trajanje / (8 * komad_ms), 1, n));

    uradjeno_.reset(new std::atomic<long long>[static_cast<std::size_t>(n)]);
    for (int r = 0; r < n; ++r)
        uradjeno_[static_cast<std::size_t>(r)].store(0);
    // Stored after the counters are in place, since napredak takes a positive total as the sign
    // that they exist.
    ukupno_ms_.store(std::max(1LL, trajanje), std::memory_order_release);
    niti_.store(n, std::memory_order_release);

    // Equal segments, each starting on a whole coarsest bucket.
    std::vector<long long> granice(static_cast<std::size_t>(n) + 1);
    // Inner limits are rounded down to whole pieces: 21 pieces of audio for two workers give 0 and
    // 10. The last limit is open, because the header's length may be short of the real track.
    for (int r = 0; r <= n; ++r)
        granice[static_cast<std::size_t>(r)] = r == n ? std::numeric_limits<long long>::max()
                                                      : trajanje * r / n / komad_ms * komad_ms;
    delovi_.reset(new deo_talasa[static_cast<std::size_t>(n)]);
    for (int r = 0; r < n; ++r) {
        deo_talasa& d = delovi_[static_cast<std::size_t>(r)];
        d.od.store(granice[static_cast<std::size_t>(r)]);
        d.do_.store(granice[static_cast<std::size_t>(r) + 1]);
        d.tekuci.store(granice[static_cast<std::size_t>(r)]);
    }
    std::vector<std::thread> radnici;
    {
        // The workers open their files while the buckets are laid out;
        // the lock keeps their first piece until that is done.
        std::lock_guard<std::mutex> z(mutex_);
        // Starts at 1, since segment 0 is done on this thread with the reader already open.
        for (int r = 1; r < n; ++r)
            radnici.emplace_back([this, r] { radi(r); });
        // Level 0 has one bucket per millisecond, laid out flat in advance so that segments can be
        // filled in from several places. With an unknown length it starts empty and grows in
        // dodaj.
        talas_.nivoi[0].assign(static_cast<std::size_t>(trajanje), par_talasa{});
        talas_.izgradi_nivoe(0, 0);
    }
    // The first segment starts at the file's start: it reads on with the
    // demuxer that just looked at the file.
    radi(0, &c);
    // After the joins no worker touches the counters or the waveform, and the verdict below can
    // rest on them.
    for (auto& t : radnici)
        t.join();

    // A shrunken file also raises otkazano_ to stop the others, so smanjen_ is tested to tell it
    // from a cancel asked for by the caller.
    if (otkazano_ && !smanjen_) {
        stanje_.store(stanje::otkazana, std::memory_order_release);
        return;
    }
    if (smanjen_) {
        javi_gresku("Fajl se smanjio dok je citan: talas je nepotpun.");
    } else if (ostecenih_ > 0) {
        javi_gresku("Zvucni zapis je delom ostecen: nacrtano je ono sto je moglo da se procita.");
    }
    // Any message means the waveform is not whole. The state is then an error, though what was
    // drawn stays in talas_.
    const bool cist = poruka().empty();
    stanje_.store(cist ? stanje::gotova : stanje::greska, std::memory_order_release);
    // Only a whole waveform is kept: a damaged one is built again and its
    // message shown again.
    if (kes && cist) {
        // The state is already out, so its readers do not wait for the disk. The lock is held for
        // the whole write, and cekaj returns after it.
        std::lock_guard<std::mutex> z(mutex_);
        zapisi_kes(opcije_.folder_kesa, kljuc, talas_, opcije_.granica_kesa);
    }
}

// Copies a finished piece into level 0 from bucket od and brings the coarser levels up to date for
// that range alone. The lock covers both steps, so a reader that takes it does not see levels that
// disagree.
void gradnja_talasa::dodaj(long long od, const std::vector<par_talasa>& komad, bool poslednji)
{
    std::lock_guard<std::mutex> z(mutex_);
    std::vector<par_talasa>& nula = talas_.nivoi[0];
    long long do_ = od + static_cast<long long>(komad.size());
    if (do_ > static_cast<long long>(nula.size())) {
        // The header may give a length short of the track: the last
        // segment grows the waveform; the others stop at their end.
        if (poslednji)
            nula.resize(static_cast<std::size_t>(do_));
        else
            do_ = static_cast<long long>(nula.size());
    }
    // Nothing is left when a piece that may not grow the waveform begins at or past its end.
    if (do_ <= od)
        return;
    std::copy(komad.begin(), komad.begin() + (do_ - od), nula.begin() + od);
    talas_.izgradi_nivoe(od, do_);
}

// Called by a worker that has finished its part; on true, its slot in delovi_ holds a new part to
// read. The owner of the shortened part is not stopped: it reads its end again for the next frame.
bool gradnja_talasa::ukradi(int r)
{
    // The part with the most left to do gives its back half, from a whole
    // coarsest bucket at least two pieces ahead of where its worker is.
    std::lock_guard<std::mutex> z(kradja_);
    const long long beskraj = std::numeric_limits<long long>::max();
    int zrtva = -1;
    long long najvise = 0, kraj_zrtve = 0;
    for (int v = 0; v < niti(); ++v) {
        if (v == r)
            continue;
        const deo_talasa& d = delovi_[static_cast<std::size_t>(v)];
        const long long do_ = d.do_.load(std::memory_order_relaxed);
        const long long tekuci = d.tekuci.load(std::memory_order_relaxed);
        // An open end is replaced by the expected total, or by the worker's position if that is
        // already past it, so the remainder is not negative.
        const long long kraj = do_ == beskraj ? std::max(ukupno_ms_.load(), tekuci) : do_;
        if (kraj - tekuci > najvise) {
            najvise = kraj - tekuci;
            zrtva = v;
            kraj_zrtve = kraj;
        }
    }
    // Less than this is not worth a seek and its early start.
    if (zrtva < 0 || najvise < 6 * komad_ms)
        return false;
    deo_talasa& d = delovi_[static_cast<std::size_t>(zrtva)];
    const long long tekuci = d.tekuci.load(std::memory_order_relaxed);
    // A worker at piece 10 with its end at 30 gives up 20 to 30. Rounding to a whole piece keeps a
    // bucket of the coarsest level from being shared by two workers.
    const long long sredina = (tekuci + kraj_zrtve) / 2 / komad_ms * komad_ms;
    if (sredina < tekuci + 2 * komad_ms || sredina >= kraj_zrtve)
        return false;
    deo_talasa& moj = delovi_[static_cast<std::size_t>(r)];
    // The stored end is copied, not the estimate in kraj_zrtve. An open end thus passes to the
    // thief, which becomes the one that may grow the waveform.
    moj.do_.store(d.do_.load(std::memory_order_relaxed), std::memory_order_relaxed);
    moj.od.store(sredina, std::memory_order_relaxed);
    moj.tekuci.store(sredina, std::memory_order_relaxed);
    d.do_.store(sredina, std::memory_order_relaxed);
    return true;
}

// Reads one part of the track after another: seek, decode, sort the samples into buckets, hand
// over the pieces, then ask ukradi for more. The decoder and buffers are kept from part to part.
// Worker 0 receives the reader vodi opened; the others open their own, as a demuxer has a single
// reading position.
void gradnja_talasa::radi(int r, citac_talasa* otvoren)
{
    std::atomic<long long>& uradjeno = uradjeno_[static_cast<std::size_t>(r)];
    deo_talasa& deo = delovi_[static_cast<std::size_t>(r)];
    const long long beskraj = std::numeric_limits<long long>::max();
    citac_talasa svoj;
    citac_talasa& c = otvoren ? *otvoren : svoj;
    if (!otvoren && !c.otvori(put_, tok_.load(), &otkazano_)) {
        // A failed open counts as damage, so the result is not put in the cache. An open broken
        // off by a cancel does not count.
        if (!otkazano_)
            ostecenih_.fetch_add(1);
        return;
    }
    AVStream* st = c.strim();
    const long long pocetak_us = c.pocetak_us();

    std::unique_ptr<AVPacket, void (*)(AVPacket*)> paket(av_packet_alloc(), [](AVPacket* p) { av_packet_free(&p); });
    std::unique_ptr<AVFrame, void (*)(AVFrame*)> okvir(av_frame_alloc(), [](AVFrame* f) { av_frame_free(&f); });
    if (!paket || !okvir) {
        ostecenih_.fetch_add(1);
        return;
    }

    mikser m;
    // The part [od_ms, deo.do_): its end may come nearer while it is read,
    // when an idle worker takes the rest.
    long long od_ms = deo.od.load(std::memory_order_relaxed);
    long long uradjeno_pre = 0;  // ms of the parts this worker did before
    // The piece being filled: komad_ms buckets from komad_od, as floats
    // (an empty bucket has min > max and becomes 0, 0).
    long long komad_od = od_ms;
    // The reversed start values let the first sample replace both, whatever its sign.
    std::vector<float> mn(static_cast<std::size_t>(komad_ms), std::numeric_limits<float>::max());
    std::vector<float> mx(static_cast<std::size_t>(komad_ms), std::numeric_limits<float>::lowest());
    std::vector<par_talasa> izlaz(static_cast<std::size_t>(komad_ms));
    // Hands over the current piece up to do_, one piece at most, then empties the buffers and
    // moves on. tekuci is stored after dodaj, so ukradi sees how far the part has come.
    const auto predaj = [&](long long do_) {
        const long long k = std::min(do_, komad_od + komad_ms) - komad_od;
        if (k <= 0)
            return;
        // A last piece may be shorter than komad_ms, and dodaj takes its length from the vector's
        // size.
        izlaz.resize(static_cast<std::size_t>(k));
        for (long long i = 0; i < k; ++i) {
            const std::size_t u = static_cast<std::size_t>(i);
            izlaz[u] = mn[u] <= mx[u] ? par_talasa{u_16(mn[u]), u_16(mx[u])} : par_talasa{};
        }
        // The open end is looked up at each handover, because another worker may have taken it
        // since the last one.
        dodaj(komad_od, izlaz, deo.do_.load(std::memory_order_relaxed) == beskraj);
        std::fill(mn.begin(), mn.end(), std::numeric_limits<float>::max());
        std::fill(mx.begin(), mx.end(), std::numeric_limits<float>::lowest());
        komad_od += k;
        deo.tekuci.store(komad_od, std::memory_order_relaxed);
        uradjeno.store(uradjeno_pre + komad_od - od_ms, std::memory_order_relaxed);
        // Called on the worker's thread, after dodaj has released the lock.
        if (opcije_.pri_napretku)
            opcije_.pri_napretku();
    };

    // Used for frames that carry no rate, and for turning the last sample's index into time at the
    // end of a part.
    const int sr0 = c.kodek->sample_rate > 0 ? c.kodek->sample_rate : 48000;
    long long ocekivani = std::numeric_limits<long long>::min();  // the next sample's index
    bool kraj = false;
    // Finds where a frame lies in samples from the file's start, then cuts it at millisecond
    // limits and merges each run into its bucket. It sets kraj once the part's end is reached,
    // which stops both decoding and reading.
    const auto obradi = [&](AVFrame* fr) {
        const long long do_ms = deo.do_.load(std::memory_order_relaxed);
        const int sr = fr->sample_rate > 0 ? fr->sample_rate : sr0;
        long long s0 = ocekivani;
        const long long pts = fr->best_effort_timestamp;
        // A frame at 2.5 s in a file starting at 0.5 s has index 96000 at 48000 Hz. There the
        // tolerance is 96 samples: a stamp 50 samples off is ignored, one 500 off moves the
        // position.
        if (pts != AV_NOPTS_VALUE) {
            const long long t = av_rescale_q(pts, st->time_base, AVRational{1, sr}) -
                                av_rescale_q(pocetak_us, AVRational{1, AV_TIME_BASE}, AVRational{1, sr});
            // Timestamps round to their time base; within 2 ms the samples
            // simply follow on, further off the stream has a gap.
            if (ocekivani == std::numeric_limits<long long>::min() || std::llabs(t - ocekivani) > sr / 500)
                s0 = t;
        }
        if (s0 == std::numeric_limits<long long>::min())
            s0 = 0;
        const int n = fr->nb_samples;
        // Set before the early returns, so that the frames of the early start also carry the count
        // forward.
        ocekivani = s0 + n;
        if (n <= 0)
            return;
        if (deli_nadole(s0 * 1000, sr) >= do_ms) {
            kraj = true;
            return;
        }
        // These frames come from the early start and end before the first bucket wanted. They had
        // to be decoded to settle the decoder, but need no mixing.
        if (deli_nadole((s0 + n) * 1000, sr) < komad_od)
            return;
        // One or two planar float channels are read in place; the rest is
        // mixed to mono first.
        const float* a = nullptr;
        const float* b = nullptr;
        float skala = 1.0f;
        const int kanala = fr->ch_layout.nb_channels;
        if (fr->format == AV_SAMPLE_FMT_FLTP && (kanala == 1 || kanala == 2)) {
            a = reinterpret_cast<const float*>(fr->extended_data[0]);
            if (kanala == 2) {
                b = reinterpret_cast<const float*>(fr->extended_data[1]);
                // raspon adds the two channels, and halving the extremes afterwards gives those of
                // the average.
                skala = 0.5f;
            }
        } else {
            a = m.mesaj(fr, c);
        }
        // One division per frame; the buckets' boundaries then follow by
        // a division by the constant 1000.
        long long s = s0;
        long long bk = deli_nadole(s * 1000, sr);
        // The first sample index of the next bucket, rounded up. At 44100 Hz bucket 0 ends at 45,
        // as sample 44 lies at 0.998 ms and sample 45 at 1.02 ms; bucket 1 ends at 89 and has 44
        // samples.
        long long granica = deli_nadole((bk + 1) * sr + 999, 1000);
        int i = 0;
        while (i < n) {
            const int duz = static_cast<int>(std::min<long long>(n - i, granica - s));
            if (bk >= do_ms) {
                kraj = true;
                return;
            }
            // A frame may begin before the first bucket wanted; those samples are stepped over and
            // not drawn.
            if (bk >= komad_od) {
                // A loop, since a gap in the stream can skip several pieces. The empty ones are
                // handed over flat, so position and progress keep up.
                while (bk >= komad_od + komad_ms)
                    predaj(komad_od + komad_ms);
                const std::size_t u = static_cast<std::size_t>(bk - komad_od);
                // Fresh values are needed here because mn and mx are already scaled, while raspon
                // works on unscaled sums.
                float lo = std::numeric_limits<float>::max(), hi = std::numeric_limits<float>::lowest();
                raspon(a + i, b ? b + i : nullptr, duz, lo, hi);
                mn[u] = std::min(mn[u], lo * skala);
                mx[u] = std::max(mx[u], hi * skala);
            }
            i += duz;
            s += duz;
            // A bucket can continue in the next frame, so the step to the next one is made only
            // when its limit is reached.
            if (s == granica) {
                ++bk;
                granica = deli_nadole((bk + 1) * sr + 999, 1000);
            }
        }
    };

    // Takes the frames the decoder has ready. EAGAIN asks for another packet and AVERROR_EOF marks
    // a drained decoder; neither is damage. After other errors the reading goes on with the next
    // packet.
    const auto prijem = [&] {
        while (!kraj) {
            const int e = avcodec_receive_frame(c.kodek.get(), okvir.get());
            if (e == AVERROR(EAGAIN) || e == AVERROR_EOF)
                return;
            if (e < 0) {
                ostecenih_.fetch_add(1);
                return;
            }
            // The frame is still drawn as far as it was decoded, but the count makes vodi report
            // damage.
            if (okvir->decode_error_flags)
                ostecenih_.fetch_add(1);
            obradi(okvir.get());
            av_frame_unref(okvir.get());
        }
    };

    for (bool prvi = true;; prvi = false) {
        // A part that starts at 0 is read from where the demuxer stands. For a part at 60000 ms
        // the seek aims at 59500 and lands at or before it.
        if (od_ms > 0) {
            const long long cilj_us = pocetak_us + (od_ms - predtok_ms) * 1000;
            const long long ts = av_rescale_q(cilj_us, AVRational{1, AV_TIME_BASE}, st->time_base);
            // A file that cannot seek is read from its start.
            av_seek_frame(c.format.get(), c.tok, ts, AVSEEK_FLAG_BACKWARD);
        }
        // After an earlier part the decoder may hold frames from the old place, or have been
        // drained by the null packet, after which it takes no input until it is flushed.
        if (!prvi)
            avcodec_flush_buffers(c.kodek.get());
        komad_od = od_ms;
        // Without this the first frame after the seek would be measured against the end of the
        // previous part.
        ocekivani = std::numeric_limits<long long>::min();
        kraj = false;
        std::fill(mn.begin(), mn.end(), std::numeric_limits<float>::max());
        std::fill(mx.begin(), mx.end(), std::numeric_limits<float>::lowest());
        while (!kraj && !otkazano_.load(std::memory_order_relaxed)) {
            const int e = av_read_frame(c.format.get(), paket.get());
            if (e < 0) {
                // AVERROR_EXIT is how a read ends when prekini breaks it off; that is a cancel and
                // not damage.
                if (e != AVERROR_EOF && e != AVERROR_EXIT)
                    ostecenih_.fetch_add(1);
                break;
            }
            if (paket->stream_index == c.tok) {
                const int s = avcodec_send_packet(c.kodek.get(), paket.get());
                if (s < 0 && s != AVERROR(EAGAIN))
                    ostecenih_.fetch_add(1);
                prijem();
            }
            av_packet_unref(paket.get());
        }
        // The file ended before the part did. The null packet makes the decoder give out the
        // frames it still holds back.
        if (!kraj && !otkazano_) {
            avcodec_send_packet(c.kodek.get(), nullptr);
            prijem();
        }
        if (otkazano_)
            return;
        // The end of the file's data: a file shorter now than at the start was
        // cut while it was read, and the others stop too.
        const long long sada = velicina_fajla(put_);
        // A start size of 0 or -1 gives nothing to compare with, so the test is skipped. A file
        // that grew is accepted.
        if (velicina_ > 0 && sada < velicina_) {
            smanjen_.store(true);
            otkazano_.store(true);
        }
        // The piece in hand; the buckets after it stay flat when the stream
        // ended early.
        const long long do_ms = deo.do_.load(std::memory_order_relaxed);
        const bool poslednji = do_ms == beskraj;
        // The end of the last sample in whole milliseconds, rounded up so that a partly filled
        // bucket is kept: 44145 samples at 44100 Hz give 1002. If no frame came, it is komad_od
        // and predaj does nothing.
        const long long zadnji = ocekivani == std::numeric_limits<long long>::min()
                                     ? komad_od
                                     : deli_nadole(ocekivani * 1000 + sr0 - 1, sr0);
        predaj(poslednji ? zadnji : std::min(do_ms, komad_od + komad_ms));
        // A part with a fixed end counts as done in full even if the stream stopped before it, so
        // the progress can still reach the total.
        uradjeno_pre += (poslednji ? komad_od : do_ms) - od_ms;
        uradjeno.store(uradjeno_pre, std::memory_order_relaxed);
        // A true result has already written the new limits into this worker's slot; the loop then
        // starts again from there.
        if (otkazano_ || !ukradi(r))
            return;
        od_ms = deo.od.load(std::memory_order_relaxed);
    }
}

// Decodes the whole stream on the calling thread and returns its length in seconds, or -1 if it
// cannot be opened. Packets that fail to decode add nothing to the sum, so damaged audio comes out
// shorter.
double samo_dekodiraj(const std::string& put, int tok)
{
    // The reader keeps the address of this flag, so it is declared before c and outlives it. It
    // stays false: this run cannot be cancelled.
    std::atomic<bool> ne{false};
    citac_talasa c;
    if (!c.otvori(put, tok, &ne))
        return -1;
    AVPacket* p = av_packet_alloc();
    AVFrame* f = av_frame_alloc();
    long long uzoraka = 0;
    int sr = c.kodek->sample_rate;
    const auto prijem = [&] {
        while (avcodec_receive_frame(c.kodek.get(), f) == 0) {
            uzoraka += f->nb_samples;
            sr = f->sample_rate;
            av_frame_unref(f);
        }
    };
    while (av_read_frame(c.format.get(), p) >= 0) {
        if (p->stream_index == c.tok) {
            avcodec_send_packet(c.kodek.get(), p);
            prijem();
        }
        av_packet_unref(p);
    }
    // Drains the decoder; the frames it holds back would otherwise be missing from the count.
    avcodec_send_packet(c.kodek.get(), nullptr);
    prijem();
    av_frame_free(&f);
    av_packet_free(&p);
    // The rate is that of the last frame decoded, or the decoder's own if there was none. An
    // unknown rate gives 0.
    return sr > 0 ? static_cast<double>(uzoraka) / sr : 0.0;
}
