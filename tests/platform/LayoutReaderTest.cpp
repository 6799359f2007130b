/*
 * Feeds small layout texts to Application->CreateForm and checks the result: a form with its
 * components, fields and handlers bound, or an EReadError that names the line of the bad entry.
 * The constructor takes only an owner, so the layout text and the address of the form pointer
 * travel through static members of TTestForm, and a test must set the layout before it creates a
 * form. Exceptions thrown inside event handlers take another path, through
 * Application->OnException into the fixture's list of shown messages.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/Application.h"
#include "platform/ExtCtrls.h"
#include "platform/Forms.h"

// A form of two display-free controls, built from a layout given per test.
class TTestForm : public TForm {
 public:
  // Left without an initialiser on purpose to note: one here would run after TForm's constructor
  // and wipe a pointer bound there.
  TButton* Button1;
  TImage* Image1;
  void FormCreate(TObject*);
  void Button1Click(TObject*) { ++clicks; }

  explicit TTestForm(TComponent* Owner);

  static const char* layout;
  static TTestForm** global;
  bool globalSetDuringConstruction = false;
  bool fieldsBoundInFormCreate = false;
  // Set to 0 only after TForm's constructor has returned, so an OnCreate run from inside that
  // constructor would have its count wiped and the tests would not see 1.
  int creates = 0;
  int clicks = 0;
  bool throwInFormCreate = false;
};

const char* TTestForm::layout = "";
TTestForm** TTestForm::global = nullptr;

namespace {

// Assigns the table anew on each call, because the layout differs from test to test; an
// initialiser on the static would keep the first test's text. The returned reference stays valid,
// but the next call replaces what it refers to.
const TFormClass& TestFormClass() {
  static TFormClass published;
  published = TPublished<TTestForm>("TTestForm", TTestForm::layout)
                  .Field("Button1", &TTestForm::Button1)
                  .Field("Image1", &TTestForm::Image1)
                  .Method("FormCreate", &TTestForm::FormCreate)
                  .Method("Button1Click", &TTestForm::Button1Click);
  return published;
}

const char* kGoodLayout =
    "object TestForm: TTestForm\n"
    "  Caption = 'Test'\n"
    "  ClientWidth = 200\n"
    "  ClientHeight = 100\n"
    "  OnCreate = FormCreate\n"
    "  object Image1: TImage\n"
    "    Left = 5\n"
    "    Top = 6\n"
    "    Width = 50\n"
    "    Height = 40\n"
    "  end\n"
    "  object Button1: TButton\n"
    "    Left = 100\n"
    "    Caption = '&Go'\n"
    "    OnClick = Button1Click\n"
    "  end\n"
    "end\n";

}  // namespace

TTestForm::TTestForm(TComponent* Owner) : TForm(Owner, TestFormClass()) {
  // True only if the creator stored the new form's address in the global before the constructor
  // finished, which lets code run during construction reach the form through it.
  globalSetDuringConstruction = global && *global == this;
}

void TTestForm::FormCreate(TObject*) {
  ++creates;
  fieldsBoundInFormCreate = Button1 && Image1;
  // Thrown last, so the count and the field check are already recorded when creation fails.
  if (throwInFormCreate) throw std::runtime_error("creation failed");
}

class LayoutReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The fixture's own pointer plays the part of the program's global form variable; it is null
    // at this point, as each test gets a new fixture.
    TTestForm::global = &form;
    Application->OnException = [this](TObject*, const std::exception& e) { shown.push_back(e.what()); };
  }
  void TearDown() override {
    delete form;
    // MainForm may still point at the form just deleted, and the OnException handler captures this
    // fixture, so both are cleared before the next test.
    Application->MainForm = nullptr;
    Application->OnException = nullptr;
  }
  // Returns the message of the EReadError. A layout that is accepted gives "no error", which
  // matches no expected text, so the calling test fails; exceptions of other types pass through to
  // the test.
  std::string CreateFailure(const char* layout) {
    TTestForm::layout = layout;
    try {
      Application->CreateForm(form);
    } catch (const EReadError& e) {
      EXPECT_EQ(form, nullptr) << "the global is reset when construction fails";
      return e.what();
    }
    return "no error";
  }

  TTestForm* form = nullptr;
  std::vector<std::string> shown;
};

TEST_F(LayoutReaderTest, BuildsComponentsBindsFieldsThenRunsOnCreate) {
  TTestForm::layout = kGoodLayout;
  Application->CreateForm(form);
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->globalSetDuringConstruction);
  EXPECT_EQ(form->creates, 1);
  EXPECT_TRUE(form->fieldsBoundInFormCreate);
  EXPECT_EQ(Application->MainForm, form);
  EXPECT_EQ(form->Name(), "TestForm");
  EXPECT_EQ(AnsiString(form->Caption), "Test");
  EXPECT_EQ(int(form->ClientWidth), 200);
  ASSERT_EQ(form->ComponentCount(), 2);
  // Image1 stands first in the layout although Button1 is published first, so the order comes from
  // the text.
  EXPECT_EQ(form->Components(0), form->Image1) << "stored order";
  EXPECT_EQ(int(form->Image1->Left), 5);
  EXPECT_EQ(int(form->Image1->Height), 40);
  EXPECT_EQ(AnsiString(form->Button1->Caption), "&Go");
  // Reaches the counter only if the layout's OnClick entry was resolved by name to the published
  // method.
  form->Button1->Click();
  EXPECT_EQ(form->clicks, 1);
  EXPECT_TRUE(shown.empty());
}

TEST_F(LayoutReaderTest, ErrorsNameTheLineOfTheBadEntry) {
  struct Case {
    const char* layout;
    const char* expected;
  };
  const Case cases[] = {
      {"object TestForm: TTestForm\n  Colour = 3\nend\n", "line 2: TTestForm has no property Colour"},
      {"object TestForm: TTestForm\n  ClientWidth = 'wide'\nend\n", "line 2: expected a number"},
      {"object TestForm: TTestForm\n  OnCreate = Missing\nend\n", "line 2: TTestForm has no published method Missing"},
      {"object TestForm: TTestForm\n\n  object Label9: TLabel\n  end\nend\n",
       "line 3: TTestForm has no published field Label9"},
      {"object TestForm: TTestForm\n  object Image1: TButton\n  end\nend\n",
       "line 2: Image1 is declared as TImage, not TButton"},
      {"object TestForm: TOther\nend\n", "line 1: the layout is of class TOther"},
      {"object TestForm: TTestForm\n  object Button1: TButton\n    TabOrder = x\n  end\nend\n",
       "line 3: expected a number"},
  };
  for (const Case& c : cases) {
    std::string message = CreateFailure(c.layout);
    EXPECT_NE(message.find(c.expected), std::string::npos) << message;
  }
  EXPECT_EQ(Application->MainForm, nullptr);
}

TEST_F(LayoutReaderTest, ExceptionInOnCreateIsShownAndConstructionCompletes) {
  // The flag is set in the derived constructor's body, after TTestForm is built, so the exception
  // occurs only if OnCreate runs once the whole object is constructed.
  struct TThrowingForm : TTestForm {
    explicit TThrowingForm(TComponent* owner) : TTestForm(owner) { throwInFormCreate = true; }
  };
  TTestForm::layout = kGoodLayout;
  TThrowingForm* throwing = nullptr;
  Application->CreateForm(throwing);
  // Hands the form to the fixture, whose TearDown deletes it.
  form = throwing;
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->creates, 1);
  EXPECT_EQ(shown, (std::vector<std::string>{"creation failed"}));
}

TEST_F(LayoutReaderTest, ExceptionInAnEventHandlerIsShownAndTheProgramGoesOn) {
  TTestForm::layout = kGoodLayout;
  Application->CreateForm(form);
  // Replaces the handler bound from the layout. The second click below shows that the first
  // exception left the button usable.
  form->Button1->OnClick = [](TObject*) { throw std::out_of_range("no such bit"); };
  form->Button1->Click();
  form->Button1->OnClick = [](TObject*) { throw EComponentError("component failed"); };
  form->Button1->Click();
  EXPECT_EQ(shown, (std::vector<std::string>{"no such bit", "component failed"}));
}
