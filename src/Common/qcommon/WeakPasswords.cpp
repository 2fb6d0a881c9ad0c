#include "Common/qcommon.h"

#include <algorithm>
#include <iterator>

namespace {

// clang-format off
constexpr const char* kWeakPasswords[] = {
    "12345678", "123456789", "1234567890", "0123456789", "87654321", "987654321", "11111111", "00000000", "88888888",
    "66666666", "12341234", "12344321", "11223344", "123123123", "147258369", "123456789a", "12345678a", "1234567a",
    "123456aa", "123456ab", "123456abc", "123456asd", "123456qq", "123456qwe", "123456qwerty", "12345qwert", "12345abc",
    "12345abcde", "1234abcd", "1234asdf", "1234qwer", "123abc123", "123admin", "123qwe123", "123qweasd", "123qweasdzxc",
    "123qwe!@#", "1a2b3c4d", "1a2s3d4f", "1q2w3e4r", "1q2w3e4r5t", "1q2w3e4r5t6y", "1qaz2wsx", "1qaz2wsx3edc",
    "1qazxsw2", "1qaz@WSX", "1qaz!QAZ", "!QAZ2wsx", "!@#$%^&*", "2wsx3edc", "a1234567", "a12345678", "a123456789",
    "a1b2c3d4", "a1s2d3f4", "a1111111", "aa123456", "aa12345678", "Aa123456", "Aa123456789", "aaa123456", "aaaa1111",
    "aaaaaaaa", "ab123456", "abc12345", "abc123456", "abc123456789", "abc123abc", "Abc12345", "Abc123456", "abc@1234",
    "abcd1234", "Abcd1234", "abcd12345", "abcd123456", "abcd@1234", "abcde12345", "abcdef123", "abcdefg1", "abcdefgh",
    "access123", "admin000", "admin001", "admin111", "admin123", "admin1234", "admin12345", "admin123456", "admin123!",
    "admin321", "admin666", "admin888", "admin888888", "admin@123", "admin@1234", "admin_123", "admin#123", "Admin123",
    "Admin1234", "Admin12345", "Admin123!", "Admin@123", "Admin@1234", "adminadmin", "administrator", "alarm123",
    "apple123", "asd12345", "asd123456", "asdasd123", "asdf1234", "asdfasdf", "asdfgh123", "asdfghjk", "asdfghjkl",
    "azerty123", "azertyuiop", "babygirl1", "baseball", "baseball1", "basketball", "batman123", "blink182", "butterfly",
    "butterfly1", "camera123", "camera1234", "Camera123", "cctv1234", "changeit", "changeme", "changeme1",
    "changeme123", "charlie1", "charlie123", "chocolate", "chocolate1", "computer", "computer1", "default1",
    "default123", "demo1234", "dragon123", "football", "football1", "football123", "freedom1", "guard123", "guest123",
    "guest1234", "hello123", "hello1234", "helloworld", "iloveyou", "iloveyou1", "iloveyou2", "iloveyou123",
    "install123", "internet", "internet1", "jennifer", "jessica1", "jordan23", "letmein1", "letmein123", "liverpool",
    "liverpool1", "login123", "love1234", "love123456", "manager1", "manager123", "master123", "michael1", "michelle",
    "monitor1", "monitor123", "monkey12", "monkey123", "mustang1", "mypassword", "network1", "newpass1", "office123",
    "operator", "operator1", "operator123", "p@ssw0rd", "P@ssw0rd", "P@ssw0rd1", "P@ssword1", "P@55w0rd", "pa55word",
    "Pa$$w0rd", "pass1234", "pass12345", "pass@123", "passw0rd", "Passw0rd", "passwd123", "password", "Password",
    "password!", "password01", "password1", "Password1", "Password1!", "password12", "password123", "Password123",
    "password1234", "Password@123", "princess", "princess1", "q1234567", "q123456789", "q1w2e3r4", "q1w2e3r4t5",
    "q1w2e3r4t5y6", "qaz123456", "qazwsx12", "qazwsx123", "qazwsxedc", "qq123456", "qwe12345", "qwe123456", "qwe123qwe",
    "qweasd123", "qweasdzxc", "qwer1234", "Qwer1234", "qwert123", "qwert12345", "qwerty12", "qwerty123", "Qwerty123",
    "qwerty1234", "qwerty123456", "qwertyui", "qwertyuiop", "root1234", "root123456", "secret123", "security",
    "security1", "security123", "service123", "shadow123", "starwars", "summer123", "sunshine", "sunshine1", "superman",
    "superman1", "supervisor", "support123", "system123", "test1234", "test12345", "testing123", "trustno1", "user1234",
    "user12345", "video123", "welcome1", "Welcome1", "welcome123", "whatever", "woaini1314", "zaq12wsx", "zxc123456",
    "zxcv1234", "zxcvbnm1", "zxcvbnm123",
};
// clang-format on

} // namespace

bool QCommon::CheckWeakPassword(const QString& password)
{
    return std::any_of(std::begin(kWeakPasswords), std::end(kWeakPasswords),
                       [&](const char* weak) { return password == QLatin1String(weak); });
}
