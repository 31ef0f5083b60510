#pragma once
#include <string>

#include "engine/data/Describable.h"
#include "state/TracedComponent.h"

namespace engine {
class TextField;
class Button;
}  // namespace engine

namespace game {

// The newsletter sign-up: one address field and a go button that shows only while the text
// is an address. Going hides the view behind a progress view and hands the address to a
// subscriber on the same object; closing frees the round and removes the view.
class PWMailSignUpView : public TracedComponent {
 public:
  static void describe(engine::TypeBuilder<PWMailSignUpView>& t);
  void start() override;

  static bool IsEmail(const std::string& email);
  void HideMailView();
  void CloseMailView(bool sound);
  void CloseMailViewFast();
  // The close button's press: closes with the click.
  void CloseSelected() { CloseMailView(true); }
  // A sign-up that could not be sent: the view comes back with the address still typed.
  void ShowMailViewAgain(const std::string& address);

  static constexpr const char* kGoTag = "MailGoButton";
  static constexpr const char* kFieldTag = "MailTextField";
  static constexpr const char* kCloseTag = "MailCloseButton";

 private:
  void wireField(engine::TextField& field);
  void goSelected(const std::string& text);
  void SubmitEmail();
  void showGoButton(bool shown);
  void close(bool sound, bool touchSettings);

  std::string submitString;
  engine::Ref<engine::TextField> field_;
  engine::Ref<engine::SceneObject> goButton_;
};

// Asks for the e-mail keyboard for the field on its object.
class PWMailSignUpInputField : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<PWMailSignUpInputField>& t);
  void start() override;
};

}  // namespace game
