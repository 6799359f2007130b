object Form1: TForm1
  Caption = 'E2PR4 Signal Simulator'
  ClientHeight = 483
  ClientWidth = 688
  object Label1: TLabel
    Left = 8
    Top 400
  end
end
