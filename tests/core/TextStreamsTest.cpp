// The text operations piece by piece: any cut of the plain or the encrypted
// text gives what the whole-text operations give, errors included.
#include <gtest/gtest.h>

#include <random>

#include "TestSupport.h"
#include "codec/Base64.h"
#include "envelope/Envelope.h"
#include "error/Error.h"

namespace velvarin {
namespace {

using test::RandomString;

// Piece sizes: tiny ones, and larger ones that cross chunks.
std::size_t PieceSize(std::mt19937& rng) { return rng() % 4 == 0 ? rng() % 20 : rng() % 20000; }

// What `encryptor` gives for `text` fed in pieces, its output taken in
// pieces too.
std::string FeedInPieces(TextEncryptor& encryptor, const std::string& text, std::mt19937& rng) {
    std::string out;
    std::vector<char> buffer(TextEncryptor::kMinimumRoom + 5000);
    for (std::size_t at = 0; at < text.size() || at == 0;) {
        const std::size_t piece = std::min(text.size() - at, PieceSize(rng));
        encryptor.Feed(std::string_view(text).substr(at, piece));
        const std::size_t room = TextEncryptor::kMinimumRoom + rng() % 5000;
        while (std::size_t n = encryptor.Next(buffer.data(), room)) out.append(buffer.data(), n);
        at += piece;
        if (text.empty()) break;
    }
    out.append(buffer.data(), encryptor.Finish(buffer.data()));
    return out;
}

template <typename Key>
std::string EncryptInPieces(const std::string& text, const Key& key, std::uint64_t length, std::mt19937& rng) {
    TextEncryptor encryptor(key, length);
    const std::string out = FeedInPieces(encryptor, text, rng);
    EXPECT_EQ(out.size(), encryptor.EncryptedSize());
    return out;
}

// As a text from a pipe is encrypted: its blocks enciphered as it comes,
// then encoded behind the length header once its length is known; or, into
// a file, encoded at once and their start put right once it is.
enum class Header { BeforeEncoding, PutRightAfter };
std::string EncryptLengthLast(const std::string& text, const std::string& key, std::mt19937& rng, Header header) {
    const TextKey textKey(key);
    BlockEncipherer encipherer(textKey);
    std::string blocks(text.size() + 32, '\0');
    auto* out = reinterpret_cast<std::uint8_t*>(blocks.data());
    std::size_t held = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t piece = std::min(text.size() - at, PieceSize(rng));
        held += encipherer.Encipher(std::string_view(text).substr(at, piece), out + held);
        at += piece;
    }
    held += encipherer.Finish(out + held);
    blocks.resize(held);
    if (header == Header::BeforeEncoding) return EncryptInPieces(blocks, TextEncryptor::Enciphered{}, encipherer.Length(), rng);
    TextEncryptor encryptor(TextEncryptor::EncipheredLengthLater{});
    std::string encrypted = FeedInPieces(encryptor, blocks, rng);
    const auto* first = reinterpret_cast<const std::uint8_t*>(blocks.data());
    const auto start = LengthHeaderCharacters(encipherer.Length(), blocks.empty() ? nullptr : first);
    return encrypted.replace(0, start.size(), start.data(), start.size());
}

std::string DecryptInPieces(const std::string& text, const std::string& key, std::mt19937& rng,
                            std::uint64_t mostBytes = UINT64_MAX,
                            TextDecryptor::Mode mode = TextDecryptor::Mode::Decrypt,
                            std::optional<TextFault>* fault = nullptr) {
    TextDecryptor decryptor(key, mostBytes, mode);
    std::string out;
    std::vector<std::uint8_t> buffer(TextDecryptor::kMinimumRoom + 5000);
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t piece = std::min(text.size() - at, PieceSize(rng));
        decryptor.Feed(std::string_view(text).substr(at, piece));
        const std::size_t room = TextDecryptor::kMinimumRoom + rng() % 5000;
        while (std::size_t n = decryptor.Next(buffer.data(), room)) out.append(reinterpret_cast<char*>(buffer.data()), n);
        at += piece;
    }
    out.append(reinterpret_cast<char*>(buffer.data()), decryptor.Finish(buffer.data()));
    if (fault) *fault = decryptor.Fault();
    return out;
}

// The message of the error `run` throws; "no error" when it throws none.
template <typename Run>
std::string ErrorOf(Run run) {
    try {
        run();
        return "no error";
    } catch (const Error& e) {
        return e.what();
    }
}

TEST(TextStreams, PiecesGiveTheWholeTextOperationsResults) {
    std::mt19937 rng(1);
    for (std::size_t length : {0, 1, 15, 16, 17, 44, 45, 47, 48, 100, 6143, 6144, 6145, 30000, 100001}) {
        const std::string text = RandomString(length, static_cast<std::uint32_t>(length));
        const std::string key = RandomString(rng() % 40, rng());
        const std::string encrypted = CifrarCadena(text, key);
        for (int round = 0; round < 5; ++round) {
            ASSERT_EQ(EncryptInPieces(text, key, text.size(), rng), encrypted) << length;
            ASSERT_EQ(EncryptLengthLast(text, key, rng, Header::BeforeEncoding), encrypted) << length;
            ASSERT_EQ(EncryptLengthLast(text, key, rng, Header::PutRightAfter), encrypted) << length;
            ASSERT_EQ(DecryptInPieces(encrypted, key, rng), text) << length;
        }
    }
}

// Errors, and what recovering gives, are those of the whole-text operations;
// checking fails exactly when decrypting does.
TEST(TextStreams, DecryptionErrorsInPiecesAreTheWholeTextErrors) {
    std::mt19937 rng(2);
    const std::string plain = RandomString(50000, 3);
    const std::string longText = CifrarCadena(plain, "k");
    const std::string header99 = Base64Encode(reinterpret_cast<const std::uint8_t*>("\x63\0\0\0"), 4);
    const std::string bytes = test::Decode(longText).value();
    const std::string cases[] = {"",
                                 "no es Base64",
                                 "AAAA",
                                 longText + "*",
                                 longText.substr(0, 40000),
                                 longText.substr(0, 66 * 300),
                                 header99,
                                 header99 + std::string(5000, ' '),
                                 CifrarCadena(plain, "otra clave"),
                                 test::Text(bytes + bytes),
                                 test::Text(bytes.substr(0, 4000)),
                                 test::Text(test::Header(0) + bytes.substr(4)),
                                 test::Text(test::Header(0xFFFFFFFF) + bytes.substr(4)),
                                 test::Text(test::Header(49000) + bytes.substr(4))};
    for (const std::string& text : cases) {
        const std::string expected = ErrorOf([&] { DescifrarCadena(text, "k"); });
        std::string recovered;
        std::optional<TextFault> fault;
        const std::string recoverError = ErrorOf([&] { fault = RecoverPlainText(text, "k", recovered); });
        for (int round = 0; round < 3; ++round) {
            EXPECT_EQ(ErrorOf([&] { DecryptInPieces(text, "k", rng); }), expected) << text.size();
            EXPECT_EQ(ErrorOf([&] {
                          EXPECT_EQ(DecryptInPieces(text, "k", rng, UINT64_MAX, TextDecryptor::Mode::Check), "");
                      }),
                      expected)
                << text.size();
            std::string pieces;
            std::optional<TextFault> piecesFault;
            EXPECT_EQ(ErrorOf([&] {
                          pieces = DecryptInPieces(text, "k", rng, UINT64_MAX, TextDecryptor::Mode::Recover, &piecesFault);
                      }),
                      recoverError)
                << text.size();
            EXPECT_EQ(pieces, recovered) << text.size();
            EXPECT_EQ(piecesFault, fault) << text.size();
        }
    }
}

// With the size of the whole text known, a length header that the text
// cannot hold deciphers nothing; the error is the same.
TEST(TextStreams, AHeaderPastWhatTheTextCanHoldDeciphersNothing) {
    const std::string body = Base64Encode(reinterpret_cast<const std::uint8_t*>("\xFF\xFF\0\0" "0123456789abcdef"), 20);
    TextDecryptor decryptor("k", Base64DecodedSizeBound(body.size()));
    decryptor.Feed(body);
    std::uint8_t buffer[64];
    EXPECT_EQ(decryptor.Next(buffer, sizeof buffer), 0u);
    EXPECT_EQ(decryptor.Length(), 65535);
    EXPECT_THROW(decryptor.Finish(buffer), EDamagedText);

    std::mt19937 rng(4);
    EXPECT_THROW(DecryptInPieces(body, "k", rng), EDamagedText);  // without the size: deciphered, then refused
}

// Long texts, which the text operations share out between two threads,
// give what one thread gives piece by piece: the same encrypted texts, and
// the same plain texts and errors whatever is wrong with the encrypted text
// and wherever, its layout included.
TEST(TextStreams, LongTextsGiveWhatOneThreadGives) {
    std::mt19937 rng(5);
    constexpr std::size_t kLong = std::size_t{4} << 20;
    for (std::size_t extra : {0, 1, 17, 32, 47}) {
        const std::string text = RandomString(kLong + extra, static_cast<std::uint32_t>(extra));
        const std::string encrypted = CifrarCadena(text, "k");
        ASSERT_TRUE(encrypted == EncryptInPieces(text, "k", text.size(), rng)) << extra;
        ASSERT_TRUE(DescifrarCadena(encrypted, "k") == text) << extra;
    }

    const std::string encrypted = CifrarCadena(RandomString(kLong + 33, 6), "k");
    const std::size_t middle = encrypted.size() / 2;
    const std::string bytes = test::Decode(encrypted).value();
    struct Case {
        std::string what, text, key = "k";
    };
    std::vector<Case> cases = {
        {"as encrypted", encrypted},
        {"with a wrong key", encrypted, "otra clave"},
        {"a length header one more", test::Text(test::Header(kLong + 34) + bytes.substr(4))},
        {"a length header a block short", test::Text(test::Header(kLong + 17) + bytes.substr(4))},
        {"its last line cut off", encrypted.substr(0, encrypted.size() - 30)},
    };
    for (std::size_t at : {std::size_t{1000}, middle - 40, middle, middle + 40, encrypted.size() - 1000}) {
        for (char c : {'*', '=', 'A'}) {
            Case broken{std::string("'") + c + "' at " + std::to_string(at), encrypted};
            broken.text[at] = c;
            cases.push_back(broken);
        }
    }
    // A line end taken from the start and put back nearer the middle: the
    // size is as before, the layout is not.
    for (long shift : {-200L, -70L, -2L, 0L, 2L, 30L, 48L, 50L, 70L, 200L}) {
        Case moved{"a line end moved to the middle " + std::to_string(shift), encrypted};
        moved.text.erase(kLineCharsWithEnd * 10 + kLineChars, 2);
        moved.text.insert(middle + shift, "\r\n");
        cases.push_back(moved);
    }
    for (const Case& c : cases) {
        std::string got = "lo que hab\xED" "a", wanted;
        const std::string error = ErrorOf([&] { DescifrarCadena(c.text, c.key, got); });
        ASSERT_EQ(error, ErrorOf([&] { wanted = DecryptInPieces(c.text, c.key, rng); })) << c.what;
        ASSERT_TRUE(got == wanted) << c.what;  // on an error, both are empty
    }
}

TEST(TextStreams, EncryptorHoldsToTheLengthGiven) {
    EXPECT_THROW(TextEncryptor("k", std::uint64_t{1} << 31), ETextTooLong);
    for (const char* fed : {"abc", "abcde"}) {
        TextEncryptor encryptor("k", 4);
        encryptor.Feed(fed);
        char buffer[TextEncryptor::kMinimumRoom];
        while (encryptor.Next(buffer, sizeof buffer)) {
        }
        EXPECT_THROW(encryptor.Finish(buffer), std::logic_error) << fed;
    }
    // Fed enciphered blocks, it wants the blocks of the length given.
    TextEncryptor encryptor(TextEncryptor::Enciphered{}, 17);
    const std::string oneBlock(16, 'x');
    encryptor.Feed(oneBlock);
    char buffer[TextEncryptor::kMinimumRoom];
    while (encryptor.Next(buffer, sizeof buffer)) {
    }
    EXPECT_THROW(encryptor.Finish(buffer), std::logic_error);
}

}  // namespace
}  // namespace velvarin
