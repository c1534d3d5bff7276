// tilefall-tools battle encode|decode MESSAGE: a battle message between
// protobuf's text format and its wire bytes, standard input to standard output.
#include <cstdio>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>

#include "battle/battle_codec.h"
#include "tools/commands.h"

namespace tilefall::tools {
namespace {

struct BattleArgs {
  std::string action;
  std::string message;
};

// Converts the whole input before writing anything, so a failed conversion leaves standard output
// empty.
int RunBattle(const BattleArgs& args) {
  const std::string command = "battle " + args.action;
  // A null name keeps the same stream and changes only its mode, so wire bytes are read without
  // text translation.
  std::freopen(nullptr, "rb", stdin);
  const std::string input((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
  std::string output, error;
  // Whatever is not "encode" decodes; the option check in Define() admits only the two words.
  const bool ok = args.action == "encode" ? BattleCodec::Encode(args.message, input, output, error)
                                          : BattleCodec::Decode(args.message, input, output, error);
  if (!ok) return Fail(command, error);
  // Flushing here makes a late write error, such as a full disk, count as a failure of the
  // command.
  if (std::fwrite(output.data(), 1, output.size(), stdout) != output.size() || std::fflush(stdout) != 0)
    return Fail(command, "cannot write to standard output");
  return 0;
}

CommandRun Define(CLI::App& command) {
  // The options store into this object when the command line is parsed, after Define() has
  // returned, so the returned function shares its ownership.
  auto args = std::make_shared<BattleArgs>();
  command.add_option("ACTION", args->action, "encode: text format to wire bytes; decode: the other way")
      ->type_name("")
      ->required()
      ->check(CLI::IsMember({"encode", "decode"}));
  command.add_option("MESSAGE", args->message, "The message type, such as GeneralRequest")->type_name("")->required();
  command.footer("Reads the message from standard input and writes it to standard output.");
  return [args] { return RunBattle(*args); };
}

const ToolCommandRegistration kRegistration{
    {"battle", "Convert a battle message between text format and wire bytes (stdin to stdout)", Define}};

}  // namespace
}  // namespace tilefall::tools
