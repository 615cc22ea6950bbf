// Files for tests: a private folder that goes away afterwards, and raw
// byte reading and writing that bypasses the code under test.
#pragma once

#include <string>
#include <string_view>

class privremeni_folder {
public:
    privremeni_folder();
    ~privremeni_folder();
    privremeni_folder(const privremeni_folder&) = delete;
    privremeni_folder& operator=(const privremeni_folder&) = delete;

    const std::string& putanja() const { return putanja_; }
    std::string fajl(std::string_view ime) const { return putanja_ + "/" + std::string(ime); }

private:
    std::string putanja_;
};

void zapisi_bajtove(const std::string& ime, std::string_view bajtovi);
std::string procitaj_bajtove(const std::string& ime);
