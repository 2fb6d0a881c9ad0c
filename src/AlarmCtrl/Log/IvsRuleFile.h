#pragma once

#include "JorvSdk/IvsRuleData.h"
#include "kalp/Pugi.h"

#include <QByteArray>

#include <optional>

/// The IVS rule file of an alarm ("IvsRule"), built from the rule data whose layout its alarm type selects. The rule
/// data comes from devices: every value is read inside it, and the counts are cut to what it holds and to what readers
/// take (20 points, 16 objects, 50 candidates).
namespace IvsRuleFile {

constexpr int kMaxPoints = 20;
constexpr int kMaxObjects = 16;
constexpr int kMaxCandidates = 50;

/// The document, or nothing if the alarm type has no rule file (or has one only when an object was detected, and none
/// was). `extra` receives the byte that some layouts carry beside the rule.
std::optional<QByteArray> Build(int devType, int channel, int alarmType, const QByteArray& ruleData,
                                int* extra = nullptr);

// The element writers; each appends one element to `parent` and has no failure.

int ParserCount(const kalp::pugi::xml_node* parent, const char* ruleName, int count);
int ParserTime(const kalp::pugi::xml_node* parent, const __STRUCT_N_TIME_EX& time, double pts);
int ParserDetectLines(const kalp::pugi::xml_node* parent, int direction, int count,
                      const STRUCT_N_POINT_INFO_INFO* points);
/// `objects` holds `count` records of JorvSdk::IvsRecord::Object::kSize bytes.
int ParserObjects(const kalp::pugi::xml_node* parent, int count, const char* objects);
/// `candidates` holds `count` records of JorvSdk::IvsRecord::Candidate::kSize bytes.
int ParserFaceRecognition(const kalp::pugi::xml_node* parent, const STRUCT_N_PICTURE_INFORMATION& detected, int count,
                          const char* candidates);

/// The same elements, for the layouts of vehicle speed, human detection and vehicle blocklists. Always true.
bool ParserEventCount(const kalp::pugi::xml_node* parent, const char* ruleName, int count);
bool ParserEventTime(const kalp::pugi::xml_node* parent, const __STRUCT_N_TIME_EX& time, double pts);
bool ParserEventObjects(const kalp::pugi::xml_node* parent, int count, const char* objects);

/// Direction 0 turns the code page of narrow text into UTF-8, 1 the reverse; both are UTF-8 here, so the text is
/// copied, cut between two characters to leave at least one zero byte. False for null buffers.
bool ConvertCharset(int direction, char* output, int outputSize, const char* input, int inputLength);
/// Whether the polygon turns clockwise more often than not.
bool IsPointClockwise(const STRUCT_N_POINT_INFO_INFO* points, int count);
/// Directions 0 and 1 swap for a clockwise polygon.
int CheckDetectDirection(int direction, const STRUCT_N_POINT_INFO_INFO* points, int count);

} // namespace IvsRuleFile
