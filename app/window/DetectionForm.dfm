object DetectionForm: TDetectionForm
  Left = 0
  Top = 0
  BorderIcons = [biSystemMenu, biMinimize]
  BorderStyle = bsSingle
  Caption = 'E2PR4 Signal Simulator: Detection'
  ClientHeight = 648
  ClientWidth = 800
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  OldCreateOrder = False
  Position = poDesigned
  OnCreate = FormCreate
  PixelsPerInch = 96
  TextHeight = 13
  object SnrLabel: TLabel
    Left = 90
    Top = 14
    Width = 50
    Height = 13
    Caption = 'SNR (dB):'
  end
  object NoiseLabel: TLabel
    Left = 240
    Top = 14
    Width = 60
    Height = 13
    Caption = 'Noise: on'
  end
  object SentLabel: TLabel
    Left = 8
    Top = 267
    Width = 30
    Height = 13
    Caption = 'Sent'
  end
  object ViterbiLabel: TLabel
    Left = 8
    Top = 285
    Width = 30
    Height = 13
    Caption = 'Viterbi'
  end
  object ThresholdLabel: TLabel
    Left = 8
    Top = 303
    Width = 50
    Height = 13
    Caption = 'Threshold'
  end
  object TrellisLabel: TLabel
    Left = 8
    Top = 339
    Width = 50
    Height = 13
    Caption = 'Trellis'
  end
  object CountsLabel: TLabel
    Left = 8
    Top = 622
    Width = 100
    Height = 13
    Caption = 'No run yet: C or space makes one'
  end
  object SnrEdit: TSpinEdit
    Left = 150
    Top = 8
    Width = 70
    Height = 24
    MinValue = 0
    MaxValue = 30
    Value = 12
    TabOrder = 0
    OnChange = SnrEditChange
  end
  object SnrNoteLabel: TLabel
    Left = 310
    Top = 14
    Width = 150
    Height = 13
    Caption = ''
  end
  object ChannelLabel: TLabel
    Left = 8
    Top = 44
    Width = 44
    Height = 13
    Caption = 'Channel:'
  end
  object ChannelValueLabel: TLabel
    Left = 56
    Top = 44
    Width = 90
    Height = 13
    Caption = 'Ideal E2PR4 (H)'
  end
  object DensityLabel: TLabel
    Left = 152
    Top = 44
    Width = 20
    Height = 13
    Caption = 'Ds:'
  end
  object DensityEdit: TSpinEdit
    Left = 174
    Top = 38
    Width = 56
    Height = 24
    TabOrder = 1
  end
  object TargetLabel: TLabel
    Left = 240
    Top = 44
    Width = 38
    Height = 13
    Caption = 'Target:'
  end
  object TargetValueLabel: TLabel
    Left = 280
    Top = 44
    Width = 70
    Height = 13
    Caption = 'E2PR4 (T)'
  end
  object TapsLabel: TLabel
    Left = 358
    Top = 44
    Width = 30
    Height = 13
    Caption = 'Taps:'
  end
  object TapsEdit: TSpinEdit
    Left = 390
    Top = 38
    Width = 50
    Height = 24
    MinValue = 1
    MaxValue = 31
    Value = 15
    TabOrder = 2
  end
  object JitterLabel: TLabel
    Left = 450
    Top = 44
    Width = 70
    Height = 13
    Caption = 'Jitter sj/T:'
  end
  object JitterEdit: TSpinEdit
    Left = 524
    Top = 38
    Width = 60
    Height = 24
    TabOrder = 3
  end
  object xmg: TXImage3
    Left = 90
    Top = 68
    Width = 600
    Height = 540
  end
end
